/*
 * Makes raised buttons by passing a shared style and a plus flag to the `RaisedButton`
 * constructor, moving the callback along. Without a parent the caller owns the result.
 */
#include "widgets/general/controls/button.h"

#include "widgets/general/controls/control_styles.h"

RaisedButton *button(const QString &text, std::function<void()> onPressed, QWidget *parent)
{
    return new RaisedButton(text, std::move(onPressed), ControlStyles::raisedButton(), false,
                            parent);
}

RaisedButton *buttonIcon(const QString &text, std::function<void()> onPressed, QWidget *parent)
{
    // `true` asks for the plus; all else is as in `button`.
    return new RaisedButton(text, std::move(onPressed), ControlStyles::raisedButton(), true,
                            parent);
}

RaisedButton *tinyButton(const QString &text, std::function<void()> onPressed, QWidget *parent)
{
    return new RaisedButton(text, std::move(onPressed), ControlStyles::tinyRaisedButton(), false,
                            parent);
}
