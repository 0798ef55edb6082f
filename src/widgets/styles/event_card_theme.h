#pragma once

#include "framework/enum_table.h"
#include "framework/text_style.h"

#include <QColor>
#include <QRgb>

class SvgPicture;

// The kind of border a card theme asks for. No card draws from it: the dashed outline of a
// card that waits for the user's answer follows the event's state.
enum class EventCardBorderType { none, deleted, error };

const EnumTable<EventCardBorderType> &enumTableOf(EventCardBorderType);

// The colours of one event card (a compile-time constant of `EventCardThemes`) and the text
// styles and the folded-corner picture derived from them. The same in light and dark mode:
// a card is a coloured slip that keeps its colours on either page.
struct EventCardTheme
{
    QRgb backgroundColor;
    // The memo card's left bar and the flap of its folded corner.
    QRgb barColor;
    QRgb textColor;
    EventCardBorderType borderType;

    // The opacity of description text over the card, as an alpha.
    static constexpr int descriptionAlpha = 179;

    // `foreground` at `alpha` laid over the opaque `background`, each channel
    // (a × fg + (255 − a) × bg) / 255 with the fraction dropped; opaque.
    static constexpr QRgb composite(QRgb foreground, QRgb background, int alpha)
    {
        const auto channel = [alpha](int fg, int bg) {
            return (alpha * fg + (255 - alpha) * bg) / 255;
        };
        return qRgb(channel(qRed(foreground), qRed(background)),
                    channel(qGreen(foreground), qGreen(background)),
                    channel(qBlue(foreground), qBlue(background)));
    }

    // The colour of descriptions and durations: the text at 70 % over the card.
    constexpr QRgb descriptionColor() const
    {
        return composite(textColor, backgroundColor, descriptionAlpha);
    }

    // The start time of a meeting: 13.6, bold.
    TextStyle timeCardStyle() const;
    // The title: 15.3, medium weight.
    TextStyle summaryStyle() const;
    // Memo texts, agendas and durations: 13.6 in `descriptionColor`.
    TextStyle descriptionStyle() const;
    // The project pill: the card's colour with its lightness moved 0.1 toward the middle.
    QColor projectBackgroundColor() const;

    // The memo's folded corner on a page of `pageColor`: the small folded-corner icon with its
    // page in `pageColor` and its flap in `barColor`. One picture per pair of colours for the
    // whole run, so memo cards never make it again; its pixels are cached per size and pixel
    // ratio by the picture itself.
    SvgPicture memoFold(const QColor &pageColor) const;
    // The icon's text with the two colours put in: every "#FAFAFA" becomes the page colour,
    // then every "#F5D531" the bar colour (exact, case-sensitive texts).
    static QString memoFoldText(const QString &iconText, const QColor &pageColor,
                                const QColor &barColor);

    friend constexpr bool operator==(const EventCardTheme &, const EventCardTheme &) = default;
};
