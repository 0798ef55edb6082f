#pragma once

#include "widgets/general/controls/button_style.h"
#include "widgets/general/controls/raised_button.h"

#include <functional>

// The client's raised buttons. Each shows `text` and calls `onPressed` when pressed; without
// `onPressed` the button is shown disabled. `button` and `buttonIcon` are of the style
// `ControlStyles::raisedButton`, `tinyButton` of `ControlStyles::tinyRaisedButton`.

RaisedButton *button(const QString &text, std::function<void()> onPressed = {},
                     QWidget *parent = nullptr);
// As `button`, with a plus before the text.
RaisedButton *buttonIcon(const QString &text, std::function<void()> onPressed = {},
                         QWidget *parent = nullptr);
RaisedButton *tinyButton(const QString &text, std::function<void()> onPressed = {},
                         QWidget *parent = nullptr);
