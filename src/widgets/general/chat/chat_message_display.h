#pragma once

#include "framework/lifeline.h"
#include "widgets/view/accessible_control.h"
#include "widgets/view/watching_widget.h"

#include <QColor>
#include <QMargins>
#include <QSharedPointer>
#include <QVariantAnimation>

class ChatMessage;
class ChatMessageHeader;
class CorvaneHtml;
class InkWell;
class LineSpinner;
class QLabel;
class QVBoxLayout;
class Settings;
class ThemeData;

// The bubble of one chat message: the header (author, time, marks, "more"), the text as HTML,
// and the debug lines when asked for. Its colours tell whether the message is read: an unread
// message is pale yellow with black text in both modes; a tap on the bubble's bottom-right
// corner toggles the read state, and the colours ease there over 400 ms (a quarter of the way
// while the request runs). Consecutive bubbles of one author join into one block: only its
// first and last bubble are rounded, and dashed seams part them. Busy dots show while a request
// about the message runs; a message whose post failed shows it, in red.
//
// A double click where no inner control takes it opens the message's channel. Assistive
// technology sees a list item "Message from <author>" (", unread" while unread).
class ChatMessageDisplay : public WatchingWidget, public AccessibleControl
{
    Q_OBJECT
public:
    static constexpr int readAnimationMs = 400;
    static constexpr double cornerRadius = 6;
    static constexpr int readSpotSize = 24;
    static constexpr QMargins padding{12, 6, 12, 6};
    static constexpr int seamInset = 2;
    static constexpr double seamDash = 2;
    static constexpr double bottomSeamStartJoined = 9;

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

    ChatMessageDisplay(QSharedPointer<ChatMessage> message, bool joinsAbove, bool joinsBelow,
                       bool showAsRead = false, QWidget *parent = nullptr);
    ~ChatMessageDisplay() override;

    const QSharedPointer<ChatMessage> &message() const { return m_message; }

    QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
    QString accessibleText() const override;
    bool joinsAbove() const { return m_joinsAbove; }
    bool joinsBelow() const { return m_joinsBelow; }
    bool showAsRead() const { return m_showAsRead; }

    // --- What the bubble shows, worked out ---

    static Joins joinsOf(bool joinsAbove, bool joinsBelow);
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
    // The box (outer margin taken off).
    QRectF boxRect() const;

    // Toggles the read state (the read spot's tap): nothing while a request runs.
    void toggleRead();

    ChatMessageHeader *header() const { return m_header; }
    CorvaneHtml *body() const { return m_body; }
    InkWell *readSpot() const { return m_readSpot; }
    LineSpinner *busyDots() const { return m_busy; }
    QLabel *debugLines() const { return m_debug; }
    QLabel *failure() const { return m_failure; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QCoro::Task<> runRead(bool wanted);
    void applyColors();
    void placeOverlays();

    double shownA() const;

    QSharedPointer<ChatMessage> m_message;
    bool m_joinsAbove;
    bool m_joinsBelow;
    bool m_showAsRead;
    Joins m_joins;
    bool m_pendingRead = false;
    bool m_started = false;
    QVariantAnimation m_read;
    QVBoxLayout *m_column;
    ChatMessageHeader *m_header;
    CorvaneHtml *m_body;
    QLabel *m_debug;
    QLabel *m_failure;
    InkWell *m_readSpot;
    LineSpinner *m_busy;
    mutable int m_askedWidth = 0;
    Lifeline m_lifeline; // last: ends before the other members go
};
