#pragma once

#include <QColor>
#include <QPixmap>

#include <optional>

class NetworkPicture;
class QWidget;

// A person's round picture as drawn: the picture clipped to a circle of `size`, the theme's
// loading ground while it loads, the error icon when it failed, the tint inside the border and
// the border. It is drawn once into a pixmap and kept until any of that changes: the clip and
// ring are costly to draw in every frame of a scrolling list. `Avatar` draws itself with one,
// and a view that draws the pictures of several people itself (the event card's attendees)
// keeps one per picture.
class AvatarSurface
{
public:
    struct Look
    {
        double size = 0;
        double borderWidth = 0;
        // The border as drawn; none for no border.
        std::optional<QColor> border;
        std::optional<QColor> overlay;
        friend bool operator==(const Look &, const Look &) = default;
    };

    // The box the overlay tints: the picture inside the border.
    static QRectF overlayBox(const Look &look);

    // The surface of `picture` in `look` at `ratio`, in the theme and style of `view`.
    const QPixmap &pixmap(NetworkPicture &picture, const Look &look, double ratio,
                          const QWidget *view);
    // Drawn anew at the next ask (the theme changed).
    void clear() { m_pixmap = QPixmap(); }

private:
    struct Key
    {
        int state = -1;
        qint64 picture = 0;
        double ratio = 0;
        Look look;
        friend bool operator==(const Key &, const Key &) = default;
    };
    void draw(QPainter &painter, NetworkPicture &picture, const QPixmap &cover,
              const QWidget *view) const;

    QPixmap m_pixmap;
    Key m_key;
};
