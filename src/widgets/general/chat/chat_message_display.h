#pragma once

#include "framework/lifeline.h"
#include "widgets/general/chat/chat_bubble_layout.h"
#include "widgets/general/chat/chat_bubble_painter.h"
#include "widgets/general/chat/chat_bubble_ripple.h"
#include "widgets/general/chat/corvane_html_selection.h"
#include "widgets/view/accessible_control.h"
#include "widgets/view/watching_widget.h"
#include "widgets/view/width_cache.h"

#include <QColor>
#include <QMargins>
#include <QSharedPointer>
#include <QStaticText>
#include <QTimer>
#include <QVariantAnimation>

class BouncingDots;
class CircularBusy;
class ChatMessage;
class CorvaneHtml;
class LineSpinner;
class NetworkPicture;
class Persona;
class ThemeData;

// The bubble of one chat message, painted as one widget: the header (the author's picture and
// name at the left, a busy mark and " Loading..." while the author loads, a blank 40 high in their
// place when the bubble continues a run of the same author; over the right end the post time, the
// marks (question, hold, tags, source) and the "more" button, on the bubble's colour behind a
// 12-wide fade, so a long name fades out under them), the text as HTML (`CorvaneHtml`, painted
// directly: its links open on a click, the pointer selects text, Ctrl+C and the context menu copy
// it, through `CorvaneHtmlSelection`), a failed post's error and the debug lines when asked for.
// Its colours tell whether the message is read: an unread message is pale yellow with black text in
// both modes; a tap on the bubble's bottom-right corner toggles the read state, and the colours
// ease there over 400 ms (a quarter of the way while the request runs). Consecutive bubbles of one
// author join into one block: only its first and last bubble are rounded, and dashed seams part
// them. Busy dots show while a request about the message runs; a message whose post failed shows
// it, in red.
//
// The bubble makes no widget per part, so a list builds one in a fraction of the time; only
// the busy dots are a child widget, made when first needed. Where the parts lie, and what lies
// under a point, it asks its `ChatBubbleLayout`; a `ChatBubblePainter` draws them. A double click
// where no part takes it opens the message's channel. Assistive technology sees a list item
// "Message from <author>" (", unread" while unread) whose painted parts are its children: the
// author's picture and name (buttons), the time, the marks, "More" and "Mark as read or unread"
// (buttons), the text (with the message's text to read) and each of its links.
//
// The keyboard reaches every part the pointer can press: Tab comes into the bubble on its first
// such part (Shift+Tab on its last) and moves through them in the order on screen (the author's
// picture and name, "More", the links, the read spot) before it goes on to the next control;
// Return or Space presses the part, whose wash shows where the keyboard is, and assistive
// technology is told of each move.
class ChatMessageDisplay : public WatchingWidget, public AccessibleControl
{
    Q_OBJECT
public:
    static constexpr int readAnimationMs = 400;
    // How the parts are drawn and where they lie: `ChatBubblePainter`'s and `ChatBubbleLayout`'s
    // measures and names.
    static constexpr int readSpotSize = ChatBubbleLayout::readSpotSize;
    static constexpr QMargins padding = ChatBubbleLayout::padding;
    static constexpr int avatarSize = ChatBubbleLayout::avatarSize;
    static constexpr int moreSize = ChatBubbleLayout::moreSize;
    using Seams = ChatBubbleLayout::Seams;
    using Joins = ChatBubbleLayout::Joins;
    using Spot = ChatBubbleLayout::Spot;
    using Hit = ChatBubbleLayout::Hit;
    using Mark = ChatBubblePainter::Mark;

    ChatMessageDisplay(QSharedPointer<ChatMessage> message, bool joinsAbove, bool joinsBelow,
                       bool showAsRead = false, QWidget *parent = nullptr);
    ~ChatMessageDisplay() override;

    const QSharedPointer<ChatMessage> &message() const { return m_message; }

    QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
    QString accessibleText() const override;
    QList<AccessiblePart> accessibleParts() const override;
    void pressAccessiblePart(int index) override;
    bool joinsAbove() const { return m_joinsAbove; }
    bool joinsBelow() const { return m_joinsBelow; }
    // The bubble's place in its run changed (a message of the same author arrived next to it):
    // it shows the author, rounds and seams itself anew in place, and the keyboard stays on the
    // button it was on (on the first one when that was the author, who now shows above).
    void setJoins(bool joinsAbove, bool joinsBelow);
    bool showAsRead() const { return m_showAsRead; }

    // --- What the bubble shows, worked out ---

    static Joins joinsOf(bool joinsAbove, bool joinsBelow)
    {
        return ChatBubbleLayout::joinsOf(joinsAbove, joinsBelow);
    }
    // Where the read animation heads: 0 read, 1 unread; 0.25 and 0.75 while a request runs.
    static double readTarget(bool read, bool pending);
    // The bubble and text colours at read animation value `a` (0 read, 1 unread).
    static QColor bubbleColor(const ThemeData &theme, double a);
    static QColor textColor(const ThemeData &theme, double a);
    static double seamWidth(double v) { return 0.5 + 0.5 * v; }
    // The message text as HTML (its colour comes from the bubble).
    static QString htmlOf(const QString &text);

    // The read animation's value now, and whether a read request runs.
    double readValue() const;
    bool pendingRead() const { return m_pendingRead; }
    // The colours drawn now.
    QColor currentBubbleColor() const;
    QColor currentTextColor() const;
    // The box (outer margin taken off), and the room of the parts inside it.
    QRectF boxRect() const { return layout().boxRect(); }
    QMargins contentMargins() const { return layout().contentMargins(); }

    // Toggles the read state (the read spot's tap): nothing while a request runs.
    void toggleRead();
    // Shows the colours of the read state now, without easing to them: a bubble that comes
    // back from a swipe, over its twin drawn in those colours.
    void showReadStateNow();

    // The part the keyboard is on (among the parts a press can use, in the order on screen):
    // its spot, none while the keyboard is not on the bubble or on none of them.
    Spot keyboardSpot() const;

    // --- The painted parts ---

    // The message's text.
    CorvaneHtml *body() const { return m_body; }
    // Where the text lies in the bubble now.
    QRect textRect() const { return layout().textRect(); }
    // The header's height: 42 with the author (the picture and 3 above and below), else 40.
    int headerHeight() const { return layout().headerHeight(); }
    // Whether the header shows the author.
    bool showsAuthor() const { return bool(m_author); }
    // The time shown and its tooltip (the full date and time); the marks shown, in order.
    const QString &timeText() const { return m_timeText; }
    QString timeTip() const;
    const QList<Mark> &marks() const { return m_marks; }
    // The error of a failed post, and the debug lines (both empty when not shown).
    const QString &failureText() const { return m_measures.failureText; }
    const QString &debugText() const { return m_measures.debugText; }
    // The busy dots; null until a request first ran.
    LineSpinner *busyDots() const { return m_busy; }
    bool isBusy() const;

    // Where each part lies now (empty when not shown).
    QRect avatarRect() const { return layout().avatarRect(); }
    QRect nameRect() const { return layout().nameRect(); }
    QRect timeRect() const { return layout().timeRect(); }
    QRect markRect(int index) const { return layout().markRect(index); }
    QRect moreRect() const { return layout().moreRect(); }
    QRect readSpotRect() const { return layout().readSpotRect(); }
    QRect failureRect() const { return layout().failureRect(); }
    QRect debugRect() const { return layout().debugRect(); }
    // What lies under `point`.
    Hit hitAt(const QPoint &point) const { return layout().hitAt(point); }
    // Whether a spot is one of the buttons (the author's picture and name, "more", the read
    // spot): a tap presses it, the pointer's rest and press show on it.
    static bool isButton(Spot spot) { return ChatBubbleLayout::isButton(spot); }
    // Where the parts lie at the bubble's size now.
    ChatBubbleLayout layout() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Where the keyboard stands (`Qt::ImCursorRectangle`): the button it is on, so a list
    // around the bubble shows that button.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

Q_SIGNALS:
    // The keyboard moved to another of the bubble's buttons while the bubble has the focus.
    void keyboardMoved();

protected:
    void refresh() override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // A part as assistive technology sees it, and what pressing it does.
    struct BubblePart
    {
        AccessiblePart part;
        Spot spot = Spot::none;
        QString href;
    };
    QList<BubblePart> bubbleParts() const;
    // The parts a press can use, as indexes of `bubbleParts()`, in the order Tab visits them.
    QList<int> keyboardStops(const QList<BubblePart> &parts) const;
    // Puts the keyboard on stop `stop` (-1: on none) and tells assistive technology.
    void setKeyboardStop(int stop);
    // Tab (`next`) or Shift+Tab within the bubble: false when it leaves the bubble.
    bool moveKeyboardStop(bool next);
    void pressPart(const BubblePart &part);

    QCoro::Task<> runRead(bool wanted);
    // Shows the author (the picture and name) or not: made or dropped with the run's start.
    void showAuthor(bool shown);
    // The busy marks of what still loads: the author's picture and name.
    void placeLoadingMarks();
    void readTime();
    void restyle();
    void press(Spot spot);
    void setHovered(const Hit &hit);

    double shownA() const;

    QSharedPointer<ChatMessage> m_message;
    bool m_joinsAbove;
    bool m_joinsBelow;
    bool m_showAsRead;
    // What sizes the parts: where the bubble stands in its run, its font and measured texts.
    ChatBubbleLayout::Measures m_measures;
    bool m_pendingRead = false;
    bool m_started = false;
    QVariantAnimation m_read;
    // The author's picture (null for a bubble that continues a run).
    QSharedPointer<Persona> m_author;
    NetworkPicture *m_avatar = nullptr;
    BouncingDots *m_avatarDots = nullptr;
    CircularBusy *m_nameBusy = nullptr;
    CorvaneHtml *m_body;
    // The pointer's and the keyboard's selection in the text.
    CorvaneHtmlSelection m_selection;
    LineSpinner *m_busy = nullptr;
    // The relative time changes at the next minute, hour or day.
    QTimer m_timeTimer;
    QString m_name;
    QString m_timeText;
    // The name and the time laid out once.
    QStaticText m_nameLine;
    QStaticText m_timeLine;
    QList<Mark> m_marks;
    // Heights by width since what they depend on last changed.
    mutable WidthCache<int> m_heights;
    mutable int m_askedWidth = 0;
    // The pointer: what it rests on, what it pressed.
    Hit m_hovered;
    Hit m_pressed;
    QPoint m_pressPoint;
    // The keyboard's stop among `keyboardStops`, -1 for none.
    int m_keyboardStop = -1;
    // The ripple of a pressed part.
    ChatBubbleRipple m_ripple{this};
    Lifeline m_lifeline; // last: ends before the other members go
};
