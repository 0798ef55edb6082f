/*
 * Builds the looks that are the same in both modes once, as function-local statics handed out by
 * reference, while the menu shadow, whose colour depends on the theme, is returned by value on
 * each call.
 */
#include "widgets/decorations.h"

#include "widgets/corvane_colors.h"

const BorderSide &cStandardBorder()
{
    static const BorderSide border{CorvaneColors::fixed(ColorRole::brandBlue), 3};
    return border;
}

const BoxDecoration &cStandardBoxDecoration()
{
    static const BoxDecoration decoration{std::nullopt, cStandardBorder(), 16, {}};
    return decoration;
}

QList<BoxShadow> cMenuBoxShadow(const ThemeData &theme)
{
    return {BoxShadow{theme.color(ColorRole::menuShadow), QPointF(0.5, 2), 5, 0}};
}

const RoundedRectangleBorder &cDialogShape()
{
    static const RoundedRectangleBorder shape{20, std::nullopt};
    return shape;
}
