#pragma once

#include <QColor>
#include <QPixmap>

#include <optional>

class NetworkPicture;
class QStyle;
class ThemeData;

// A person's round picture as drawn: the picture clipped to a circle (the loading ground while
// it loads, the error icon when it failed), an optional tint and an optional ring. Drawn once
// per picture and look into the shared pixmap cache, so the avatars of a scrolling list (and
// the chat bubbles, which paint theirs themselves) cost one pixmap draw each.
class AvatarSurface
{
public:
    struct Look
    {
        double size = 24;
        double devicePixelRatio = 1;
        double borderWidth = 0;
        std::optional<QColor> border;
        std::optional<QColor> overlay;
    };

    static QPixmap pixmap(NetworkPicture &picture, const Look &look, const ThemeData &theme,
                          const QStyle *style);

    // The box the overlay tints: the picture inside the border.
    static QRectF overlayBox(const Look &look);
};
