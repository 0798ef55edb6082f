#include "widgets/decorations.h"

#include "widgets/corvane_colors.h"

const BorderSide &cStandardBorder()
{
    static const BorderSide border{QColor::fromRgba(CorvaneColors::brandBlue), 3};
    return border;
}

const BorderSide &cStandardBorderDark()
{
    static const BorderSide border{QColor::fromRgba(CorvaneColors::brandBlue), 3};
    return border;
}

const BoxDecoration &cStandardBoxDecoration()
{
    static const BoxDecoration decoration{std::nullopt, cStandardBorder(), 16, {}};
    return decoration;
}

const BoxDecoration &cStandardBoxDecorationDark()
{
    static const BoxDecoration decoration{std::nullopt, cStandardBorderDark(), 16, {}};
    return decoration;
}

const QList<BoxShadow> &cMenuBoxShadow()
{
    static const QList<BoxShadow> shadow{
        BoxShadow{QColor::fromRgba(0x80BBBBBB), QPointF(0.5, 2), 5, 0}};
    return shadow;
}

const QList<BoxShadow> &cMenuBoxShadowDark()
{
    static const QList<BoxShadow> shadow{
        BoxShadow{QColor::fromRgba(0x33000000), QPointF(0.5, 2), 5, 0}};
    return shadow;
}

const RoundedRectangleBorder &cDialogShape()
{
    static const RoundedRectangleBorder shape{20, std::nullopt};
    return shape;
}
