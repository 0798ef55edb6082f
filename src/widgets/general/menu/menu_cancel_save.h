#pragma once

#include <QWidget>

#include <functional>

class RaisedButton;
class TextButton;

// The closing row of a menu or dialog that edits something: at its right end a plain "Cancel"
// button and, `gap` (12) to its right, the standard "OK" button; `margins` free around (12 left
// and right, 6 above and below, unless given).
class MenuCancelSave : public QWidget
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    struct Spacing
    {
        int gap = 12;
        QMargins margins{12, 6, 12, 6};
    };

    MenuCancelSave(Action onCancel, Action onOk, QWidget *parent = nullptr);
    MenuCancelSave(Action onCancel, Action onOk, Spacing spacing, QWidget *parent = nullptr);

    TextButton *cancelButton() const { return m_cancel; }
    RaisedButton *okButton() const { return m_ok; }

private:
    TextButton *m_cancel;
    RaisedButton *m_ok;
};
