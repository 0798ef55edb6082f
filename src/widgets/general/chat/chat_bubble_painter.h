#pragma once

#include "widgets/general/chat/chat_bubble_layout.h"
#include "widgets/svg/svg_picture.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

class CorvaneHtml;
class QPainter;
class QPixmap;
class QStaticText;
class ThemeData;

// Draws a chat bubble where its `ChatBubbleLayout` places the parts, in the theme's colours:
// the box (rounded where the run of one author starts and ends, dashed seams where it joins
// its neighbours, a red outline round a failed post), the header, the text, the notes under it
// and the washes on the painted buttons. What changes from one paint to the next (the colours
// easing between read and unread, the pointer's washes) is given by the bubble.
class ChatBubblePainter
{
public:
    static constexpr double cornerRadius = 6;
    static constexpr double seamDash = 2;
    static constexpr int moreIconRoom = 28;
    static constexpr double nameInkRadius = 4;
    using Spot = ChatBubbleLayout::Spot;

    // A mark of the header: its picture and what it says.
    struct Mark
    {
        SvgPicture picture;
        QString name;
    };

    // The washes of the buttons, as `InkWell` draws them: where the pointer rests, what it
    // presses, and the ripple that spreads from a press and fades after it.
    struct Ink
    {
        Spot hovered = Spot::none;
        Spot pressed = Spot::none;
        // The part the ripple spreads in (none without one), from where, how far it has spread
        // (0 to 1) and how strong it still is (1 to 0).
        Spot splash = Spot::none;
        QPointF centre;
        double progress = 1;
        double opacity = 1;
        // The part the keyboard is on (none without one) and where it lies.
        Spot focused = Spot::none;
        QRect focusedBox;
    };

    ChatBubblePainter(QPainter &painter, const ThemeData &theme, const ChatBubbleLayout &places,
                      const Ink &ink);

    // The box in `fill`, its seams `seamWidth` wide. The buttons' focus marks painted after it
    // are drawn to stand out from that fill.
    void paintBox(const QColor &fill, double seamWidth, bool failed);
    // The author's picture (null without the author) and name, then the strip over the header's
    // right end: a fade from nothing to `fill` (so a long name fades out under it), the time,
    // the marks and "more".
    void paintHeader(const QPixmap &avatar, const QStaticText &name, const QString &time,
                     const QList<Mark> &marks, const QColor &fill, const QColor &text);
    // The text where it meets `clip`.
    void paintText(const CorvaneHtml &body, const QColor &color, const QRect &clip);
    // A failed post's error and the debug lines.
    void paintNotes();
    // The washes of the button at `spot`, in `box` rounded by `radius`.
    void paintInk(Spot spot, const QRectF &box, double radius);
    // The keyboard's wash on a link of the text it is on.
    void paintLinkFocus();

private:
    QPainter &m_painter;
    const ThemeData &m_theme;
    const ChatBubbleLayout &m_places;
    Ink m_ink;
    // The box's fill, which keeps its pale yellow for an unread message in either theme.
    QColor m_fill;
};
