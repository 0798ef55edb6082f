#include "widgets/general/controls/button.h"

const ButtonStyle &sharedButtonStyle()
{
    static const ButtonStyle style{0, 0, 0, 0, QMargins(16, 0, 16, 0), QSize(64, 36), 18};
    return style;
}

const ButtonStyle &tinyButtonStyle()
{
    static const ButtonStyle style{2, 4, 8, 0, QMargins(12, 3, 12, 3), QSize(0, 20), 18};
    return style;
}

RaisedButton *button(const QString &text, std::function<void()> onPressed, QWidget *parent)
{
    return new RaisedButton(text, std::move(onPressed), sharedButtonStyle(), false, parent);
}

RaisedButton *buttonIcon(const QString &text, std::function<void()> onPressed, QWidget *parent)
{
    return new RaisedButton(text, std::move(onPressed), sharedButtonStyle(), true, parent);
}

RaisedButton *tinyButton(const QString &text, std::function<void()> onPressed, QWidget *parent)
{
    return new RaisedButton(text, std::move(onPressed), tinyButtonStyle(), false, parent);
}
