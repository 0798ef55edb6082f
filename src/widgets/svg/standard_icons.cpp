/*
 * Builds one-colour icons as short SVG texts and hands them out as pictures. Each icon function
 * supplies a body holding %C for the colour and %A for the opacity; a shared helper wraps it in
 * the 24 by 24 frame and fills both in.
 */
#include "widgets/svg/standard_icons.h"

namespace {

SvgPicture standardGlyph(const char *body, const QColor &color)
{
    const QString svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='24' "
                                       "height='24' viewBox='0 0 24 24'>%1</svg>")
                            .arg(QString::fromLatin1(body));
    // The colour's own alpha is kept as the glyph's opacity.
    QString coloured = svg;
    // HexRgb leaves the alpha out, which is why it travels separately through %A: an alpha of 128
    // out of 255 is written as 0.502.
    coloured.replace(QStringLiteral("%C"), color.name(QColor::HexRgb));
    coloured.replace(QStringLiteral("%A"), QString::number(color.alphaF(), 'f', 3));
    return SvgPicture(coloured.toUtf8());
}

} // namespace

namespace StandardIcons {

SvgPicture clock(const QColor &color)
{
    return standardGlyph("<g opacity='%A' fill='none' stroke='%C' stroke-width='2' "
                         "stroke-linecap='round'><circle cx='12' cy='12' r='9'/>"
                         "<path d='M12 7v5.5l3.5 2.2'/></g>",
                         color);
}

SvgPicture search(const QColor &color)
{
    // The handle starts inside the ring's stroke, so the two overlap. Opacity sits on the group,
    // not the shapes, so a translucent colour does not darken there.
    return standardGlyph("<g opacity='%A' fill='none' stroke='%C' stroke-linecap='round'>"
                         "<circle cx='10' cy='10' r='6' stroke-width='2'/>"
                         "<path d='M14.6 14.6L20 20' stroke-width='2.6'/></g>",
                         color);
}

SvgPicture arrowDropDown(const QColor &color)
{
    return standardGlyph("<path opacity='%A' fill='%C' d='M7 10l5 5 5-5z'/>", color);
}

SvgPicture close(const QColor &color)
{
    return standardGlyph("<path opacity='%A' fill='none' stroke='%C' stroke-width='2.2' "
                         "stroke-linecap='round' d='M6.5 6.5l11 11M17.5 6.5l-11 11'/>",
                         color);
}

} // namespace StandardIcons
