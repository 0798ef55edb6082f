#pragma once

#include "widgets/general/controls/button_style.h"
#include "widgets/general/controls/raised_button.h"

#include <functional>

// The client's raised buttons. Each shows `text` and calls `onPressed` when pressed; without
// `onPressed` the button is shown disabled.

// The shared button style: flat in every state, corners of radius 18. One object, made on
// first use and used by every `button` and `buttonIcon`.
const ButtonStyle &sharedButtonStyle();
// The style of `tinyButton`: the usual lift, 12 by 3 around the text, at least 20 high,
// corners of radius 18.
const ButtonStyle &tinyButtonStyle();

RaisedButton *button(const QString &text, std::function<void()> onPressed = {},
                     QWidget *parent = nullptr);
// As `button`, with a plus before the text.
RaisedButton *buttonIcon(const QString &text, std::function<void()> onPressed = {},
                         QWidget *parent = nullptr);
RaisedButton *tinyButton(const QString &text, std::function<void()> onPressed = {},
                         QWidget *parent = nullptr);
