/*
 * Derives what a card draws from the few colours its theme holds: text styles, the pill colour and
 * the folded-corner picture. The styles are built anew at each call, while the pictures are kept
 * in a hash shared by all themes. A picture is made by replacing two fixed colours in the icon's
 * SVG text, so that text must spell them exactly so.
 */
#include "widgets/styles/event_card_theme.h"

#include "utils/extensions/color_ex.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/svg_picture.h"

#include <QHash>

namespace {

constexpr double cardTimeSize = 13.6;
constexpr double cardSummarySize = 15.3;
constexpr double cardDescriptionSize = 13.6;

} // namespace

// The argument only selects the overload by its type; its value is not read. The table is built on
// the first call and the same one is returned from then on.
const EnumTable<EventCardBorderType> &enumTableOf(EventCardBorderType)
{
    using B = EventCardBorderType;
    static const EnumTable<EventCardBorderType> table("EventCardBorderType",
                                                      {
                                                          {B::none, "none"},
                                                          {B::deleted, "deleted"},
                                                          {B::error, "error"},
                                                      });
    return table;
}

TextStyle EventCardTheme::timeCardStyle() const
{
    return TextStyle()
        .withColor(QColor::fromRgba(textColor))
        .withSize(cardTimeSize)
        .withWeight(700);
}

TextStyle EventCardTheme::summaryStyle() const
{
    return TextStyle()
        .withColor(QColor::fromRgba(textColor))
        .withSize(cardSummarySize)
        .withWeight(500);
}

// The colour is already mixed with the card's background and opaque, so it suits text on this card
// only. Black text on a white card gives (179 * 0 + 76 * 255) / 255 = 76 in each channel.
TextStyle EventCardTheme::descriptionStyle() const
{
    return TextStyle()
        .withColor(QColor::fromRgba(descriptionColor()))
        .withSize(cardDescriptionSize)
        .withWeight(400);
}

QColor EventCardTheme::projectBackgroundColor() const
{
    return ColorEx::smartAdjust(QColor::fromRgba(backgroundColor));
}

QString EventCardTheme::memoFoldText(const QString &iconText, const QColor &pageColor,
                                     const QColor &barColor)
{
    QString text = iconText;
    text.replace(QStringLiteral("#FAFAFA"), ColorEx::cssRGB(pageColor), Qt::CaseSensitive);
    // Runs over the text the first replacement left, including the page colour just put in.
    text.replace(QStringLiteral("#F5D531"), ColorEx::cssRGB(barColor), Qt::CaseSensitive);
    return text;
}

SvgPicture EventCardTheme::memoFold(const QColor &pageColor) const
{
    // Kept for the run: there are a handful of pairs (the bar colours of the memo themes on
    // the two page colours).
    static QHash<QPair<QRgb, QRgb>, SvgPicture> pictures;
    // Background and text colours do not affect the picture, so themes with the same bar colour
    // share an entry.
    const QPair<QRgb, QRgb> key(pageColor.rgba(), barColor);
    const auto known = pictures.constFind(key);
    if (known != pictures.cend())
        return *known;
    const SvgPicture picture(
        memoFoldText(IconsSmall::memoFold().data(), pageColor, QColor::fromRgba(barColor))
            .toUtf8());
    pictures.insert(key, picture);
    // Returned by value, since a later insert may move the hash's entries and leave a reference
    // dangling.
    return picture;
}
