#pragma once

#include "widgets/view/watching_widget.h"

#include <QDateTime>
#include <QList>
#include <QSharedPointer>

#include <chrono>

class CalendarEvent;
class DropDown;
class SimpleDate;
class SimpleTime;
class StyledText;
class SvgPictureView;
class TextButton;
class ToggleSwitch;

// Edits when a meeting or memo takes place: the all-day flag, the start and the end (each a
// date and, unless all-day, a time, with a "now" button) and the duration, chosen from a short
// list. The dialog works on its own copy of the three values; "OK" hands all three to the
// event's save and closes at once, "Cancel" (or dismissing it) drops them.
//
// Five minutes keep the start before the end: a change that would put the start after the end
// moves the other end (the comparisons differ per control on purpose, so choosing a start date
// equal to the end leaves a zero duration while choosing such a start time does not).
class DurationDialog : public WatchingWidget
{
    Q_OBJECT
public:
    using Durations = QList<std::chrono::milliseconds>;

    static constexpr int padding = 16;
    static constexpr int iconWidth = 32;
    static constexpr int rowHeight = 32;
    static constexpr int nowWidth = 64;
    static constexpr int buttonGap = 16;
    static constexpr std::chrono::minutes gap{5};

    // The short lists the callers offer: the options menus, and the meeting page.
    static const Durations &quickDurations();
    static const Durations &meetingDurations();

    DurationDialog(QSharedPointer<CalendarEvent> event, Durations durations,
                   QWidget *parent = nullptr);

    // Shows the dialog for `event` over the window of `context`; the caller does not wait.
    static void show(QWidget *context, QSharedPointer<CalendarEvent> event, Durations durations);

    // How long an event takes: from start to end, or, all-day, whole calendar days from the
    // start's date to the end's date, both counted (so a daylight-saving change inside does not
    // make two days read as one).
    static std::chrono::milliseconds durationOf(const QDateTime &start, const QDateTime &end,
                                                bool allDay);
    // The drop-down's durations: the current one and every offered one that differs, by whole
    // minutes, shortest first.
    static Durations entries(std::chrono::milliseconds current, const Durations &durations);

    const QSharedPointer<CalendarEvent> &calendarEvent() const { return m_event; }
    QDateTime startTime() const { return m_startTime; }
    QDateTime endTime() const { return m_endTime; }
    bool allDay() const { return m_allDay; }
    std::chrono::milliseconds duration() const;

    // What each control does.
    void setAllDay(bool allDay);
    void chooseStartDate(const QDateTime &start);
    void chooseStartTime(const QDateTime &start);
    void startNow();
    void chooseEndDate(const QDateTime &end);
    void chooseEndTime(const QDateTime &end);
    void endNow();
    void chooseDuration(std::chrono::milliseconds duration);
    void ok();
    void cancel();

    ToggleSwitch *allDaySwitch() const { return m_allDaySwitch; }
    SimpleDate *startDateView() const { return m_startDate; }
    SimpleTime *startTimeView() const { return m_startTimeView; }
    SimpleDate *endDateView() const { return m_endDate; }
    SimpleTime *endTimeView() const { return m_endTimeView; }
    TextButton *startNowButton() const { return m_startNow; }
    TextButton *endNowButton() const { return m_endNow; }
    // The drop-down while not all-day; the text while all-day.
    DropDown *durationDropDown() const { return m_durationDropDown; }
    StyledText *durationText() const { return m_durationText; }

protected:
    void refresh() override;

private:
    // Shows the working values in the controls.
    void sync();

    QSharedPointer<CalendarEvent> m_event;
    Durations m_durations;
    QDateTime m_startTime;
    QDateTime m_endTime;
    bool m_allDay;

    SvgPictureView *m_clock;
    ToggleSwitch *m_allDaySwitch;
    SimpleDate *m_startDate;
    SimpleTime *m_startTimeView;
    SimpleDate *m_endDate;
    SimpleTime *m_endTimeView;
    TextButton *m_startNow;
    TextButton *m_endNow;
    DropDown *m_durationDropDown;
    StyledText *m_durationText;
};
