#pragma once

#include "widgets/general/controls/button_style.h"
#include "widgets/general/controls/control_style.h"

// The shapes of the controls' variants, each named once and made on first use; the same in
// both themes. A new variant of a control gets its style here rather than sizes in its factory.
namespace ControlStyles {

// A text pill (`PillBox::text`): the text at 17 bold, 12 by 6 around it, round ends.
const ControlStyle &textPill();
// The small blue button (`PillBox::tinyTextButton`): the text at 13.6, 12 by 4 around it, round
// ends.
const ControlStyle &tinyPill();
// A picture over its label (`PillBox::addIcon`): the label at 13.6, 6 around both, corners of
// 16.
const ControlStyle &pictureLabelPill();
// An icon button (`PillBox::icon`): 6 around the picture, round.
const ControlStyle &iconPill();
// A pill button with its three looks (`PillBoxButton`): the text at 17 bold, 12 by 6 around
// it, corners of 6.
const ControlStyle &pillButton();
// A row of a menu (`MenuIconRow`): the text at 17, 12 by 6 around the row, corners of 6.
const ControlStyle &menuRow();
// A choice in a drop-down's open list (`DropDown`): its label 12 in from the list's sides, as
// a menu row's.
const ControlStyle &dropDownItem();
// The card of dialogs (`DialogCard`): the title at 20.4, 12 around the content, corners of 20.
const ControlStyle &dialogCard();

// The raised button (`button`, `buttonIcon`): flat in every state, the theme's label style, 16
// left and right, at least 64 by 36, corners of 18.
const ButtonStyle &raisedButton();
// The tiny raised button (`tinyButton`): the usual lift, 12 by 3 around the text, at least 20
// high, corners of 18.
const ButtonStyle &tinyRaisedButton();

} // namespace ControlStyles
