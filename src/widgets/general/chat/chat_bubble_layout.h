#pragma once

#include <QFont>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class CorvaneHtml;

// Where the parts of a chat bubble lie in a bubble of one size, worked out from what sizes them
// (`Measures`: the bubble's place in its run of one author's messages, whether it shows the
// author, the header's texts measured in the bubble's font, the notes under the text) and the
// message's laid-out text. A value: the bubble makes one whenever it asks (to paint, to find
// what lies under the pointer, to name its parts), so no place is ever kept from an older size.
//
// From the top of the box: the header (the author's picture and name at the left, a blank in
// their place when the bubble continues a run; the strip of time and marks and the "more"
// button over its right end, so a long name runs under them), the text across the content's
// width, then a failed post's error and the debug lines. The read spot lies in the box's
// bottom-right corner, over the end of the text.
class ChatBubbleLayout
{
public:
    static constexpr int readSpotSize = 24;
    static constexpr QMargins padding{12, 6, 12, 6};
    static constexpr int seamInset = 2;
    static constexpr double bottomSeamStartJoined = 9;
    // The header.
    static constexpr int avatarSize = 36;
    static constexpr int avatarGap = 6;
    static constexpr int authorPadding = 3;
    static constexpr int blankHeight = 40;
    static constexpr int fadeWidth = 12;
    static constexpr int timeGap = 12;
    static constexpr int markGap = 6;
    static constexpr int markSize = 20;
    static constexpr int moreSize = 40;

    // Where the seams of a bubble run.
    enum class Seams { none, top, bottom, both };

    // The bubble's place in a run of one author's messages.
    struct Joins
    {
        QMargins margin;
        bool topRounded = true;
        bool bottomRounded = true;
        Seams seams = Seams::none;
        // Where the bottom seam starts, from the box's left edge.
        double bottomSeamStart = 0;
    };
    static Joins joinsOf(bool joinsAbove, bool joinsBelow);

    // What lies under a point of the bubble.
    enum class Spot { none, avatar, name, time, mark, more, readSpot, link, text };
    struct Hit
    {
        Spot spot = Spot::none;
        // The link's address, or the mark's index.
        QString href;
        int index = -1;
    };
    // Whether a spot is one of the buttons (the author's picture and name, "more", the read
    // spot): a tap presses it, the pointer's rest and press show on it.
    static bool isButton(Spot spot);

    // What sizes the parts.
    struct Measures
    {
        Joins joins;
        bool showsAuthor = false;
        // The header's and the notes' font, and its line's height.
        QFont font;
        int lineHeight = 0;
        // The name's room: the busy mark while the author loads, then the name's text.
        int nameLead = 0;
        int nameWidth = 0;
        int timeWidth = 0;
        int markCount = 0;
        // A failed post's error and the debug lines, wrapped under the text; empty when not shown.
        QString failureText;
        QString debugText;
    };

    // A bubble of `size`; `text` is laid out at the content's width when measured.
    ChatBubbleLayout(Measures measures, const CorvaneHtml &text, QSize size);

    const Measures &measures() const { return m_measures; }

    // The room around the parts: the outer margin, the padding and, with seams, their inset.
    QMargins contentMargins() const;
    // The box (outer margin taken off), and the room of the parts inside it.
    QRectF boxRect() const;
    QRect contentRect() const;
    // The header across the content's width.
    QRect headerRect() const;
    // The header's height: 42 with the author (the picture and 3 above and below), else 40.
    int headerHeight() const;
    // The strip of time, marks and "more" over the header's right end (at most the content's
    // width); it starts with a fade of `fadeWidth`.
    QRect stripRect() const;

    // Where each part lies (empty when not shown).
    QRect avatarRect() const;
    // The author's name, with the busy mark before it while the author loads.
    QRect nameRect() const;
    QRect timeRect() const;
    QRect markRect(int index) const;
    QRect moreRect() const;
    QRect textRect() const;
    QRect failureRect() const;
    QRect debugRect() const;
    QRect readSpotRect() const;

    // What lies under `point`, topmost first.
    Hit hitAt(const QPoint &point) const;

    // The height the bubble asks for at its width, and its least size (the header and the strip).
    int height() const;
    QSize minimumSize() const;

private:
    int stripWidth() const;
    // The height of wrapped plain text at `width` in the bubble's font.
    int plainHeight(const QString &text, int width) const;

    Measures m_measures;
    const CorvaneHtml *m_text;
    QSize m_size;
};
