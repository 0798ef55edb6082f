#pragma once

#include "framework/completer.h"
#include "utils/corvane/day_event.h"
#include "utils/corvane/item_status.h"
#include "utils/settings/calendar_filter_type.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSharedPointer>
#include <QString>

#include <memory>
#include <optional>

// One local calendar date: the spans of the events that touch it (`DayEvent`), loaded from the
// server on demand and kept up to date as events load and move. Days are shared per date and
// observable: the day views listen and refresh when the list changes.
//
// Loads asked for within a short time go out together as one "calendar.events.get2" through
// the command gateway (`DayLoader`); each event of the answer is loaded into its
// `CalendarEvent`, whose spans then enter the days.
class Day : public ItemStatusInterface
{
    Q_OBJECT
public:
    static constexpr const char *itemType = "day";

    // The shared day of the time's local date, made when new (without loading); with `load`
    // it is asked to load.
    static QSharedPointer<Day> shared(const QDateTime &time, bool load = false);
    // Local midnight of the time's date.
    static QDateTime dateOf(const QDateTime &time);
    // The event types a day shows.
    static const QSet<QString> &shownEvents();
    // The day of the date on which it was first asked for (made again at sign-out); the
    // calendar pages compare a day with it to find today.
    static QSharedPointer<Day> curToday();
    // Every existing day, in date order.
    static QList<QSharedPointer<Day>> allDays();

    // Every existing day notifies: a calendar-layout preference changed.
    static void notifyAllDays();
    // Every existing day notifies: the date moved on at midnight.
    static void updateAll();
    // Forgets every day, every long event and every queued or running load (sign-in and
    // sign-out).
    static void clearAllDays();

    // An event over more dates than this (one that runs for years) does not make a day for
    // each of its dates: its span enters only the days that exist, and each day made later
    // takes its span when it is made. So an event's size never decides how many days exist.
    static constexpr qint64 eagerSpanDates = 366;
    // Places a long event's spans (replacing those it had): on every existing day it touches,
    // and on every day made later within its times.
    static void placeLongEvent(const QString &eventId, const QDateTime &start, const QDateTime &end,
                               bool allDay);
    // Takes a long event's spans out of the days and forgets it; nothing for another event.
    static void withdrawLongEvent(const QString &eventId);
    // Notifies every existing day that holds a span of the long event.
    static void notifyLongEventDays(const QString &eventId);

    // Asks for the day's events. A loading or loaded day answers its load at once; a day whose
    // load failed is asked for again. The result completes in both outcomes, never failing:
    // the status tells which.
    QFuture<void> load();

    const QDateTime &date() const { return m_date; }
    const QHash<QString, DayEvent> &dayEventMap() const { return m_dayEventMap; }

    // Adds a span; a span of the same event held before is replaced. Notifies.
    void addDayEvent(const DayEvent &span);
    // Removes the span when the day holds it. Notifies.
    void removeDayEvent(const DayEvent &span);

    // The timed spans in order.
    const QList<DayEvent> &arr();
    // The all-day spans in order.
    const QList<DayEvent> &allDayArr();

    // The spans a day view shows: all-day spans first, each group in order, those that pass
    // `shouldShow` under the filter. With `notOver` and a filter other than `all`, spans that
    // are over at `now` are left out.
    QList<DayEvent> showList(CalendarFilterType filter, bool notOver,
                             const QDateTime &now = QDateTime::currentDateTime());

private:
    friend class Item;
    friend class DayLoader;
    explicit Day(const QDateTime &date);

    QDateTime m_date;
    std::shared_ptr<Completer<void>> m_pendingLoad;
    QHash<QString, DayEvent> m_dayEventMap;
    QList<DayEvent> m_timedEvents;
    QList<DayEvent> m_allDayEvents;
    bool m_timedSorted = true;
    bool m_allDaySorted = true;
};
