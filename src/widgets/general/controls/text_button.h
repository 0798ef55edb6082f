#pragma once

#include "widgets/general/controls/ink_well.h"

// A flat button: its label (a text in the theme's text-button colour, or any view) on no fill,
// with tap feedback inside rounded corners; at least 64 by 36. Without a press action it is
// disabled (a text label greys).
class TextButton : public InkWell
{
    Q_OBJECT
public:
    static constexpr QSize minimumSize{64, 36};
    static constexpr QMargins padding{8, 0, 8, 0};
    static constexpr double radius = 4;

    TextButton(QWidget *child, Action onPressed, QWidget *parent = nullptr);
    // The label as text in the theme's text-button colour.
    static TextButton *text(const QString &text, Action onPressed, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

    QSize sizeHint() const override;

protected:
    void refresh() override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *m_child;
    // Set when the label is a text of the button's own, which takes the theme's colour.
    class StyledText *m_textLabel = nullptr;
};
