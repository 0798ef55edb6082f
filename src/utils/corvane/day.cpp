#include "utils/corvane/day.h"

#include "utils/corvane/calendar_event.h"
#include "utils/corvane/day_loader.h"
#include "utils/corvane/item_registry_signals.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"

#include <QMap>

namespace {

struct DayRegistry
{
    QMap<QDate, QSharedPointer<Day>> days;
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
    const QDateTime date = dateOf(time);
    DayRegistry &registry = dayRegistry();
    QSharedPointer<Day> day = registry.days.value(date.date());
    if (!day) {
        day = Item::create<Day>(date);
        registry.days.insert(date.date(), day);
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
    DayLoader::instance().reset();
    DayRegistry &registry = dayRegistry();
    registry.days.clear();
    registry.curToday.reset();
    registry.curToday = shared(QDateTime::currentDateTime());
}

QFuture<void> Day::load()
{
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
        if (*held == span)
            return;
        removeDayEvent(*held);
    }
    m_dayEventMap.insert(span.eventId, span);
    if (span.allday) {
        m_allDayEvents.append(span);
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
    list.removeOne(span);
    notifyListeners();
}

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
    std::optional<QDateTime> time;
    if (notOver && filter != CalendarFilterType::all)
        time = now;
    QList<DayEvent> shown;
    for (const QList<DayEvent> *list : {&allDayArr(), &arr()}) {
        for (const DayEvent &span : *list) {
            if (span.shouldShow(time, filter))
                shown.append(span);
        }
    }
    return shown;
}
