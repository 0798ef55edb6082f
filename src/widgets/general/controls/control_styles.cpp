#include "widgets/general/controls/control_styles.h"

namespace {

// Round ends: a radius beyond half the height of any pill.
constexpr double roundEnds = 40;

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
    return TextStyle().withSize(size).withWeight(weight);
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
    static const ControlStyle style =
        controlStyle(TextStyle().withSize(17), QMargins(12, 6, 12, 6), 6);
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
    static const ButtonStyle style = [] {
        ButtonStyle made;
        made.textRole = TextRole::labelLarge;
        made.padding = QMargins(16, 0, 16, 0);
        made.radius = 18;
        made.minimumSize = QSize(64, 36);
        return made;
    }();
    return style;
}

const ButtonStyle &tinyRaisedButton()
{
    static const ButtonStyle style = [] {
        ButtonStyle made;
        made.textRole = TextRole::labelLarge;
        made.padding = QMargins(12, 3, 12, 3);
        made.radius = 18;
        made.minimumSize = QSize(0, 20);
        made.elevation = 2;
        made.hoverElevation = 4;
        made.pressedElevation = 8;
        return made;
    }();
    return style;
}

} // namespace ControlStyles
