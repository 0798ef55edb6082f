/*
 * Builds the named control styles out of sizes, paddings and radii. Two helpers fill in a
 * `ControlStyle` or a `ButtonStyle`, and each named function keeps its result in a local static,
 * made on the first call and returned by const reference. Callers thus share one object that lives
 * on to the program's end.
 */
#include "widgets/general/controls/control_styles.h"

namespace {

// Round ends: a radius beyond half the height of any pill.
constexpr double roundEnds = 40;

// The text role is not set here, so these styles keep the default, `bodyMedium`.
ControlStyle controlStyle(TextStyle text, QMargins padding, double radius)
{
    ControlStyle style;
    style.text = std::move(text);
    style.padding = padding;
    style.radius = radius;
    return style;
}

TextStyle labelText(double size, int weight = 400)
{
    // Sets a weight even when the caller names none, 400 then.
    return TextStyle().withSize(size).withWeight(weight);
}

// A raised button's lift at rest, under the pointer and pressed (none while disabled).
struct Lift
{
    double rest;
    double hover;
    double pressed;
};

// A raised button: the theme's label style, corners of 18.
ButtonStyle buttonStyle(QMargins padding, QSize minimumSize, Lift lift)
{
    ButtonStyle style;
    // `text` stays unset, so the label has nothing laid over the `labelLarge` role.
    style.textRole = TextRole::labelLarge;
    style.padding = padding;
    style.radius = 18;
    style.minimumSize = minimumSize;
    // `disabledElevation` is left at its default of 0, so a disabled button draws no shadow.
    style.elevation = lift.rest;
    style.hoverElevation = lift.hover;
    style.pressedElevation = lift.pressed;
    return style;
}

} // namespace

namespace ControlStyles {

const ControlStyle &textPill()
{
    static const ControlStyle style =
        controlStyle(labelText(17, 700), QMargins(12, 6, 12, 6), roundEnds);
    return style;
}

const ControlStyle &tinyPill()
{
    static const ControlStyle style =
        controlStyle(labelText(13.6), QMargins(12, 4, 12, 4), roundEnds);
    return style;
}

const ControlStyle &pictureLabelPill()
{
    static const ControlStyle style = controlStyle(labelText(13.6), QMargins(6, 6, 6, 6), 16);
    return style;
}

const ControlStyle &iconPill()
{
    // The empty text style puts no size or weight over the role.
    static const ControlStyle style = controlStyle({}, QMargins(6, 6, 6, 6), roundEnds);
    return style;
}

const ControlStyle &pillButton()
{
    static const ControlStyle style = controlStyle(labelText(17, 700), QMargins(12, 6, 12, 6), 6);
    return style;
}

const ControlStyle &menuRow()
{
    // Sets just the size, without the weight that `labelText` would add.
    static const ControlStyle style =
        controlStyle(TextStyle().withSize(17), QMargins(12, 6, 12, 6), 6);
    return style;
}

const ControlStyle &dropDownItem()
{
    // No vertical padding: the row's height comes from the drop-down's `itemHeight`.
    static const ControlStyle style = controlStyle({}, QMargins(12, 0, 12, 0), 0);
    return style;
}

const ControlStyle &dialogCard()
{
    static const ControlStyle style =
        controlStyle(TextStyle().withSize(20.4), QMargins(12, 12, 12, 12), 20);
    return style;
}

const ButtonStyle &raisedButton()
{
    static const ButtonStyle style = buttonStyle(QMargins(16, 0, 16, 0), QSize(64, 36), {0, 0, 0});
    return style;
}

const ButtonStyle &tinyRaisedButton()
{
    // The lift is 2 at rest, 4 under the pointer and 8 pressed, so `maxElevation` gives 8.
    static const ButtonStyle style = buttonStyle(QMargins(12, 3, 12, 3), QSize(0, 20), {2, 4, 8});
    return style;
}

} // namespace ControlStyles
