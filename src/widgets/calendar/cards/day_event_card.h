#pragma once

#include "utils/corvane/day_event.h"
#include "utils/settings/event_settings_data.h"
#include "widgets/styles/event_card_theme.h"
#include "widgets/view/watching_widget.h"

#include <QMargins>
#include <QPointer>
#include <QSharedPointer>

#include <functional>
#include <optional>

class CalendarEvent;
class EventCardBody;
class QVBoxLayout;

// The card of one span of a calendar event, as the day view and the invitations list show it:
// a slip in the event's card colours with the project and the event's icons, who invited the
// user, the title, the attendees, the time row with its countdowns, the agenda and the reply
// buttons, each as the display flags say; above it the start time and, while the meeting
// runs, a tab with the current time. A tap opens the event's page.
//
// The card is made anew whenever its event or `Settings` notifies, the text scale changes or
// the time tab reaches the event's end; its countdowns and the time tab redraw only themselves.
class DayEventCard : public WatchingWidget
{
    Q_OBJECT
public:
    struct Options
    {
        // Called once the start of the span has passed; also turns on the start countdown.
        std::function<void()> onStart;
        // The display flags to use instead of the preferences.
        std::optional<EventSettingsData> settings;
        std::optional<QMargins> padding;
        // The line naming who invited the user or moved the event.
        bool showInviter = false;
        // The date before the time, and the reply buttons.
        bool showAccept = false;
        // The time tab while the event runs.
        bool showNow = false;
        // The start time (or "All day") above the card.
        bool showTime = false;
    };

    static constexpr int contentPadding = 12;
    static constexpr int rowGap = 6;
    static constexpr int iconSize = 42;
    static constexpr double baseFontSize = 15.3;
    static constexpr double timeFontSize = 13.6;
    static constexpr int timeBand = 30;
    static constexpr int nowBand = 35;
    static constexpr int doneStripWidth = 18;
    static constexpr int avatarSize = 30;
    static constexpr int avatarStep = 12;

    DayEventCard(DayEvent dayEvent, Options options, QWidget *parent = nullptr);

    const DayEvent &dayEvent() const { return m_dayEvent; }
    const QSharedPointer<CalendarEvent> &calendarEvent() const { return m_event; }
    const Options &options() const { return m_options; }
    EventCardBody *body() const { return m_body; }

    // Whether the span counts as running at `now`: a timed event with `now` from its start to
    // its end, both included.
    bool ongoing(const QDateTime &now) const;
    // The builds of every card so far (the debug overlay shows it).
    static int buildCount();

protected:
    void refresh() override;

private:
    void build();
    QWidget *projectRow(const EventSettingsData &flags, const EventCardTheme &theme);
    QWidget *inviterLine(const TextStyle &baseStyle);
    QWidget *titleRow(const EventSettingsData &flags, const EventCardTheme &theme);
    QWidget *timeRow(const EventSettingsData &flags, const EventCardTheme &theme, bool isOngoing,
                     const QDateTime &now);
    QWidget *cornerRow(const EventCardTheme &theme);
    QWidget *timeBandRow(bool nowTab);
    void startPassed();
    void openEvent();
    void toggleDone();

    DayEvent m_dayEvent;
    QSharedPointer<CalendarEvent> m_event;
    Options m_options;
    QVBoxLayout *m_outer;
    QPointer<QWidget> m_band;
    EventCardBody *m_body;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_corner;
    QPointer<QWidget> m_doneStrip;
    // The start whose countdown has called `onStart`: the countdown calls back every second
    // after its target, the card only once.
    std::optional<QDateTime> m_startCalledFor;
};
