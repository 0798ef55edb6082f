/*
 * Keeps one shared `Day` per calendar date in a process-wide registry, and on each day the spans
 * of the events that touch it. `shared` finds or makes a day; `placeLongEvent` and
 * `withdrawLongEvent` spread an event over the days already made, while the registry remembers its
 * period so that a day made later picks up its span. Changes to a day's spans notify its
 * listeners. Sorting waits until a list is read, and loading goes through the `DayLoader` queue.
 */
#include "utils/corvane/day.h"

#include "utils/corvane/calendar_event.h"
#include "utils/corvane/day_loader.h"
#include "utils/corvane/item_registry_signals.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"

#include <QMap>

namespace {

// An event whose spans are placed only on the days that exist.
struct LongEvent
{
    QDateTime start;
    QDateTime end;
    bool allDay = false;
};

struct DayRegistry
{
    // Ordered by date, which the range lookup in `existingDaysBetween` relies on.
    QMap<QDate, QSharedPointer<Day>> days;
    // By event id, with the whole period, so `shared` can work out the span for a day that did not
    // exist when the event was placed.
    QHash<QString, LongEvent> longEvents;
    QSharedPointer<Day> curToday;
    bool hooksInstalled = false;
};

DayRegistry &dayRegistry()
{
    static DayRegistry registry;
    return registry;
}

// Sign-out forgets the days, and a calendar-layout preference makes them all notify: both reach
// the days through signals, connected when the first day is made.
void installDayHooks()
{
    DayRegistry &registry = dayRegistry();
    if (registry.hooksInstalled)
        return;
    // Set once for the process: connecting again would run each slot twice per signal.
    registry.hooksInstalled = true;
    QObject::connect(&Item::registrySignals(), &ItemRegistrySignals::clearAllDays,
                     &Item::registrySignals(), &Day::clearAllDays);
    QObject::connect(&Settings::instance(), &Settings::notifyAllDays, &Settings::instance(),
                     &Day::notifyAllDays);
}

} // namespace

Day::Day(const QDateTime &date)
    : ItemStatusInterface(QLatin1String(itemType), DateTimeEx::dayId(date)), m_date(date)
{}

QSharedPointer<Day> Day::shared(const QDateTime &time, bool load)
{
    installDayHooks();
    // The time of day is dropped first, so 09:00 and 23:59 of one date lead to the same entry.
    const QDateTime date = dateOf(time);
    DayRegistry &registry = dayRegistry();
    QSharedPointer<Day> day = registry.days.value(date.date());
    if (!day) {
        day = Item::create<Day>(date);
        // Registered before spans are added: `addDayEvent` notifies, and a lookup of this date
        // from there must find this day rather than make a second one.
        registry.days.insert(date.date(), day);
        for (auto it = registry.longEvents.cbegin(); it != registry.longEvents.cend(); ++it) {
            const LongEvent &event = it.value();
            if (const auto span =
                    DayEvent::spanOn(it.key(), event.start, event.end, event.allDay, date))
                day->addDayEvent(*span);
        }
    }
    if (load)
        day->load();
    return day;
}

QDateTime Day::dateOf(const QDateTime &time)
{
    const QDate date = time.date();
    return DateTimeEx::build(date.year(), date.month(), date.day());
}

const QSet<QString> &Day::shownEvents()
{
    static const QSet<QString> types{QStringLiteral("memo"), QStringLiteral("memodone"),
                                     QStringLiteral("meeting")};
    return types;
}

QSharedPointer<Day> Day::curToday()
{
    // Made on the first call and then kept; `clearAllDays` is what replaces it.
    DayRegistry &registry = dayRegistry();
    if (!registry.curToday)
        registry.curToday = shared(QDateTime::currentDateTime());
    return registry.curToday;
}

QList<QSharedPointer<Day>> Day::allDays()
{
    return dayRegistry().days.values();
}

void Day::notifyAllDays()
{
    // A copy: a listener may make new days while the days are told.
    const auto days = allDays();
    for (const auto &day : days)
        day->notifyListeners();
}

void Day::updateAll()
{
    notifyAllDays();
}

void Day::clearAllDays()
{
    // `load` hands days to the loader as raw pointers, so the loader is reset while the registry
    // still holds them.
    DayLoader::instance().reset();
    DayRegistry &registry = dayRegistry();
    // A day still held elsewhere lives on but is no longer registered; the next `shared` for its
    // date makes a new object.
    registry.days.clear();
    registry.longEvents.clear();
    registry.curToday.reset();
    registry.curToday = shared(QDateTime::currentDateTime());
}

namespace {

// The existing days from the date of `start` to the one of `end`, in order.
QList<QSharedPointer<Day>> existingDaysBetween(const QDateTime &start, const QDateTime &end)
{
    // Both ends count: with days 3, 5 and 9 registered, the range 4 to 9 gives 5 and 9. An end
    // before the start gives an empty list.
    const auto &days = dayRegistry().days;
    QList<QSharedPointer<Day>> found;
    for (auto it = days.lowerBound(start.date()); it != days.cend() && it.key() <= end.date(); ++it)
        found.append(it.value());
    return found;
}

} // namespace

void Day::placeLongEvent(const QString &eventId, const QDateTime &start, const QDateTime &end,
                         bool allDay)
{
    // Must come before the insert, which would overwrite the old period: an event moved from days
    // 1-3 to 5-6 would otherwise leave its spans on 1-3.
    withdrawLongEvent(eventId);
    dayRegistry().longEvents.insert(eventId, LongEvent{start, end, allDay});
    for (const auto &day : existingDaysBetween(start, end)) {
        if (const auto span = DayEvent::spanOn(eventId, start, end, allDay, day->date()))
            day->addDayEvent(*span);
    }
}

void Day::withdrawLongEvent(const QString &eventId)
{
    DayRegistry &registry = dayRegistry();
    const auto found = registry.longEvents.constFind(eventId);
    if (found == registry.longEvents.cend())
        return;
    // Copied because the erase ends the entry, while its period is still needed to find the days.
    const LongEvent event = *found;
    registry.longEvents.erase(found);
    for (const auto &day : existingDaysBetween(event.start, event.end)) {
        const auto held = day->dayEventMap().constFind(eventId);
        if (held == day->dayEventMap().cend())
            continue;
        // A copy: removing the span takes it out of the map it is read from.
        const DayEvent span = *held;
        day->removeDayEvent(span);
    }
}

void Day::notifyLongEventDays(const QString &eventId)
{
    const auto found = dayRegistry().longEvents.constFind(eventId);
    if (found == dayRegistry().longEvents.cend())
        return;
    for (const auto &day : existingDaysBetween(found->start, found->end)) {
        // A day within the period may hold no span, as `spanOn` can give none for it.
        if (day->dayEventMap().contains(eventId))
            day->notifyListeners();
    }
}

QFuture<void> Day::load()
{
    // A load that is still running or has succeeded is shared by later callers; only one that
    // completed with the status at error is started anew.
    if (m_pendingLoad && !(m_pendingLoad->isCompleted() && status() == ItemStatus::error))
        return m_pendingLoad->future();
    const bool wasLoading = status() == ItemStatus::loading;
    setStatus(ItemStatus::loading);
    if (wasLoading)
        notifyListeners();
    m_pendingLoad = std::make_shared<Completer<void>>();
    DayLoader::instance().enqueue(this);
    return m_pendingLoad->future();
}

void Day::addDayEvent(const DayEvent &span)
{
    if (const auto held = m_dayEventMap.constFind(span.eventId); held != m_dayEventMap.cend()) {
        // Placing an equal span again changes nothing and notifies nobody.
        if (*held == span)
            return;
        removeDayEvent(*held);
    }
    m_dayEventMap.insert(span.eventId, span);
    if (span.allday) {
        m_allDayEvents.append(span);
        // Only marks the list; `allDayArr` sorts it at the next read, so a run of additions costs
        // one sort.
        m_allDaySorted = false;
    } else {
        m_timedEvents.append(span);
        m_timedSorted = false;
    }
    notifyListeners();
}

void Day::removeDayEvent(const DayEvent &span)
{
    // Only the span held: a newer span of the same event stays.
    if (m_dayEventMap.value(span.eventId) == span)
        m_dayEventMap.remove(span.eventId);
    QList<DayEvent> &list = span.allday ? m_allDayEvents : m_timedEvents;
    // The sorted flag stays as it is, since taking one element out keeps the order of the rest.
    list.removeOne(span);
    notifyListeners();
}

// Returns the day's own list, not a copy, so later additions and removals show through the
// reference.
const QList<DayEvent> &Day::arr()
{
    if (!m_timedSorted) {
        DayEvent::sort(m_timedEvents);
        m_timedSorted = true;
    }
    return m_timedEvents;
}

const QList<DayEvent> &Day::allDayArr()
{
    if (!m_allDaySorted) {
        DayEvent::sort(m_allDayEvents);
        m_allDaySorted = true;
    }
    return m_allDayEvents;
}

QList<DayEvent> Day::showList(CalendarFilterType filter, bool notOver, const QDateTime &now)
{
    // Stays empty when `filter` is `all`, so `notOver` has no effect there and `now` is not passed
    // on.
    std::optional<QDateTime> time;
    if (notOver && filter != CalendarFilterType::all)
        time = now;
    QList<DayEvent> shown;
    // All-day spans come first, then timed ones, each group in its own sorted order.
    for (const QList<DayEvent> *list : {&allDayArr(), &arr()}) {
        for (const DayEvent &span : *list) {
            if (span.shouldShow(time, filter))
                shown.append(span);
        }
    }
    return shown;
}
