#pragma once

#include <QWidget>

#include <functional>

class RaisedButton;
class TextButton;

// The closing row of a menu that edits something: at its right end a plain "Cancel" button and,
// 12 to its right, the standard "OK" button; 12 free left and right, 6 above and below.
class MenuCancelSave : public QWidget
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    MenuCancelSave(Action onCancel, Action onOk, QWidget *parent = nullptr);

    TextButton *cancelButton() const { return m_cancel; }
    RaisedButton *okButton() const { return m_ok; }

private:
    TextButton *m_cancel;
    RaisedButton *m_ok;
};
