#pragma once

#include "widgets/view/watching_widget.h"

#include <QPointer>
#include <QSharedPointer>

class CalendarEvent;
class ChatPageController;
class OverflowText;

// The header line of an event's chat page: the date picture of the event's start, its title
// and its date and time ("All Day" for an all-day event), the attendees' pictures and a button
// that opens the page's menu. With the developer's debug texts on it also shows the channel's
// link type and identifier. Made anew when the event or `Settings` notifies.
class CalendarEventChatLine : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int pictureSide = 40;
    static constexpr int pictureLeft = 40;
    static constexpr int textLeft = 86;
    static constexpr int textRight = 110;
    static constexpr int avatarsRight = 40;
    static constexpr int avatarStep = 8;
    static constexpr int textGap = 6;
    static constexpr double titleSize = 20.4;
    static constexpr double dateSize = 17;
    static constexpr double debugSize = 10.2;
    static constexpr int debugRight = 5;

    CalendarEventChatLine(QSharedPointer<CalendarEvent> event, ChatPageController *controller,
                          QWidget *parent = nullptr);

    // The second line: the start's short date, a blank, then "All Day" or the short time.
    static QString dateLine(const CalendarEvent &event, const QDateTime &now);

    OverflowText *title() const { return m_title; }
    OverflowText *date() const { return m_date; }

    QSize sizeHint() const override;

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QSharedPointer<CalendarEvent> m_event;
    QPointer<ChatPageController> m_controller;
    QPointer<QWidget> m_picture;
    QPointer<QWidget> m_avatars;
    QWidget *m_menuButton;
    QWidget *m_texts;
    OverflowText *m_title;
    OverflowText *m_date;
    QPointer<QWidget> m_debug;
};
