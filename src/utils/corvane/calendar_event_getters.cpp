// The read side of CalendarEvent: what the calendar and event screens, the day lists, the
// notifications and the local table ask of an event.

#include "utils/corvane/calendar_event.h"

#include "utils/corvane/day.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/persona_type.h"
#include "utils/corvane/project.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/value_ex.h"

#include <algorithm>

namespace {

// A missing key and a value of another type both give a null QString, so one malformed field
// cannot throw here. lastMovedBy() tests for that null.
QString eventText(const Json &data, const char *key)
{
    const auto found = data.find(key);
    if (found == data.end() || !found->is_string())
        return {};
    return fromStd(found->get<std::string>());
}

bool eventFlag(const Json &data, const char *key)
{
    // Only the JSON boolean true counts: a number 1 or a text "true" compares unequal and reads as
    // not set.
    const auto found = data.find(key);
    return found != data.end() && *found == true;
}

// Three-way comparison of the actors' nicknames, code unit by code unit.
int compareNicknames(const Actor &a, const Actor &b)
{
    // Case matters and no locale is used, so "Zoe" sorts before "adam": the unit for Z is 90, the
    // one for a is 97.
    return a.persona()->nickname().compare(b.persona()->nickname(), Qt::CaseSensitive);
}

} // namespace

// An event without a start hands out DateTimeEx::invalidDate(). Code that must know whether a
// start was set has to look at m_startTime itself, as firstDay() does.
QDateTime CalendarEvent::startTime() const
{
    return m_startTime.value_or(DateTimeEx::invalidDate());
}

QDateTime CalendarEvent::endTime() const
{
    return m_endTime.value_or(DateTimeEx::invalidDate());
}

QString CalendarEvent::summary() const
{
    return eventText(m_data, "summary");
}

QString CalendarEvent::description() const
{
    return eventText(m_data, "description");
}

QString CalendarEvent::location() const
{
    return eventText(m_data, "location");
}

// The fallback "unknown" matches neither isMemo() nor isEvent(), so an event without a readable
// type ends up with the error card in cardType().
QString CalendarEvent::eventType() const
{
    const auto found = m_data.find("event_type");
    if (found == m_data.end() || !found->is_string())
        return QStringLiteral("unknown");
    return fromStd(found->get<std::string>());
}

// Negative when the end lies before the start; nothing here clamps it.
std::chrono::milliseconds CalendarEvent::duration() const
{
    return endTime() - startTime();
}

std::optional<QString> CalendarEvent::projectId() const
{
    // A missing key and a JSON null both mean "no project"; any other value goes through
    // Item::fixId to become the id.
    const auto found = m_data.find("projectid");
    if (found == m_data.end() || found->is_null())
        return std::nullopt;
    return Item::fixId(*found);
}

QSharedPointer<Project> CalendarEvent::project() const
{
    const std::optional<QString> id = projectId();
    if (!id)
        return {};
    const auto name = m_data.find("projectname");
    // Plain text already (the event's data is normalised), so it is handed over as the
    // project's plain name rather than as HTML to be read again.
    const std::optional<QString> seed = name != m_data.end() && name->is_string()
                                            ? std::optional(fromStd(name->get<std::string>()))
                                            : std::nullopt;
    // The cached project is kept only while the id and the name in the data are unchanged and
    // Project::find still yields this very object. If the name goes from "A" to "B", the seed
    // differs and Project::shared is asked again with the new name.
    if (m_project && m_project->id() == *id && m_projectSeed == seed &&
        Project::find(*id) == m_project)
        return m_project;
    // Without a name the record stays an empty object, so no blank "pname" is passed on.
    Json record = Json::object();
    if (seed)
        record["pname"] = toStd(*seed);
    m_project = Project::shared(Json(toStd(*id)), record);
    m_projectSeed = seed;
    return m_project;
}

bool CalendarEvent::isPublic() const
{
    // The flag counts only together with a project: an event marked "ispublic" but without a
    // "projectid" is not public.
    return projectId().has_value() && eventFlag(m_data, "ispublic");
}

std::optional<QString> CalendarEvent::meid() const
{
    const auto found = m_data.find("meid");
    if (found == m_data.end() || found->is_null())
        return std::nullopt;
    // A text id is used exactly as it stands, anything else goes through Item::fixId. The result
    // has to match a key of m_actorMap, or me() finds nobody.
    return found->is_string() ? fromStd(found->get<std::string>()) : Item::fixId(*found);
}

// Empty in two cases: the data names no "meid", or that id is not among the actors. The methods
// built on this treat both alike, as a user who is not part of the event.
std::optional<Actor> CalendarEvent::me() const
{
    const auto id = meid();
    if (!id)
        return std::nullopt;
    const auto found = m_actorMap.constFind(*id);
    if (found == m_actorMap.cend())
        return std::nullopt;
    return *found;
}

std::optional<ActorState> CalendarEvent::myState() const
{
    const auto actor = me();
    return actor ? std::optional(actor->state()) : std::nullopt;
}

bool CalendarEvent::isInvolved() const
{
    const auto actor = me();
    return actor && ActorInvolvements::takesPart(actor->involvement());
}

bool CalendarEvent::isActiveInMeeting() const
{
    // The isInvolved() test has to stay: without an own actor myState() is empty, and an empty
    // optional also compares unequal to declined. Every state but declined counts as active.
    return isInvolved() && myState() != ActorState::declined;
}

bool CalendarEvent::isInvite() const
{
    // A deleted meeting waits for nobody's answer.
    const auto actor = me();
    return actor && ActorStates::awaitsAnswer(actor->state()) && isEvent() && !isDeleted();
}

bool CalendarEvent::canEdit() const
{
    const auto actor = me();
    if (!actor)
        return false;
    // For a memo, being one of its actors is enough, whatever the involvement; for other types the
    // involvement decides. Someone who is not an actor was turned away above, even for a memo.
    return isMemo() || ActorInvolvements::mayEdit(actor->involvement());
}

bool CalendarEvent::isDeleted() const
{
    return eventFlag(m_data, "deleted");
}

bool CalendarEvent::isNew() const
{
    return eventFlag(m_data, "new") && !isDeleted();
}

bool CalendarEvent::isMemo() const
{
    const QString type = eventType();
    return type == QLatin1String("memo") || type == QLatin1String("memodone");
}

bool CalendarEvent::isEvent() const
{
    return eventType() == QLatin1String("meeting");
}

// Narrower than isMemo(): a "memodone" is still a memo but gets no bar.
bool CalendarEvent::showCardBar() const
{
    return eventType() == QLatin1String("memo");
}

// Looks at the type alone, so an event that is deleted or too old still gives true here while
// shouldSaveToDatabase() gives false. record() passes on both answers.
bool CalendarEvent::mightBeInTable() const
{
    return databaseSaveEventTypes().contains(eventType());
}

bool CalendarEvent::shouldSaveToDatabase(const QDateTime &now) const
{
    constexpr qint64 msPerDay = 24LL * 60 * 60 * 1000;
    // Whole days, truncated toward zero: a future event counts 0 or less.
    const qint64 daysSinceEnd = (now - endTime()).count() / msPerDay;
    // An event that ended 36 hours ago counts 1 day, one that ends in 36 hours counts -1. The
    // event drops out once keepDays full days have passed since its end.
    return mightBeInTable() && daysSinceEnd < keepDays && !isDeleted();
}

bool CalendarEvent::shouldNotify() const
{
    return isEvent() && isActiveInMeeting() && !m_allDay;
}

// The end itself already counts as over, which matches isOngoing(), where the end is excluded.
bool CalendarEvent::isAfter(const QDateTime &now) const
{
    return now >= endTime();
}

// At the exact start this turns false and isOngoing() turns true, so the two never hold for the
// same moment. For a meeting at 14:00, 13:59 is still "later" and 14:00 is "ongoing".
bool CalendarEvent::isLaterToday(const QDateTime &time) const
{
    return !m_allDay && isEvent() && time < startTime() && time >= Day::dateOf(startTime());
}

bool CalendarEvent::isOngoing(const QDateTime &time) const
{
    return !m_allDay && isEvent() && time >= startTime() && time < endTime();
}

// Falls back in steps: the first stored span, then the span worked out for the day of the start,
// and last the whole event as one span. That last one carries DateTimeEx::invalidDate() for a time
// the event lacks.
DayEvent CalendarEvent::firstDay() const
{
    if (m_dayEvents && !m_dayEvents->isEmpty())
        return m_dayEvents->first();
    // A long event keeps no list of its spans.
    if (m_startTime && m_endTime) {
        if (const auto span =
                DayEvent::spanOn(id(), *m_startTime, *m_endTime, m_allDay, *m_startTime))
            return *span;
    }
    return DayEvent{id(), startTime(), endTime(), m_allDay};
}

// If several actors are heads, the first in list order is returned.
std::optional<Actor> CalendarEvent::headActor() const
{
    for (const Actor &actor : m_actorList) {
        if (actor.involvement() == ActorInvolvement::head)
            return actor;
    }
    return std::nullopt;
}

std::optional<Actor> CalendarEvent::lastMovedBy() const
{
    const QString id = eventText(m_data, "lastmoved");
    const auto found = m_actorMap.constFind(id);
    // A null QString equals an empty one as a key, so without the isNull() test an event with no
    // "lastmoved" could match an actor stored under an empty id.
    if (id.isNull() || found == m_actorMap.cend())
        return std::nullopt;
    return *found;
}

// A single actor with an email persona is enough; an event without actors is not shared.
bool CalendarEvent::isShared() const
{
    return std::any_of(m_actorList.cbegin(), m_actorList.cend(), [](const Actor &actor) {
        return actor.persona()->personaType() == PersonaType::email;
    });
}

QList<QSharedPointer<Persona>> CalendarEvent::personaList() const
{
    QList<QSharedPointer<Persona>> people;
    for (const Actor &actor : m_actorList)
        people.append(actor.persona());
    return people;
}

// The reference points into m_priorityActorCache, so it is good only until that cache is reset.
// The cache is not checked against m_actorList, so code that changes the actors has to reset it.
const QList<Actor> &CalendarEvent::priorityActorList() const
{
    if (!m_priorityActorCache) {
        QList<Actor> sorted = m_actorList;
        // The avatars stack in this order, the last on top: the people who take part, have
        // answered and not declined end up in front.
        const auto rank = [](const Actor &a, const Actor &b) {
            const bool partA = ActorInvolvements::takesPart(a.involvement());
            const bool partB = ActorInvolvements::takesPart(b.involvement());
            if (partA != partB)
                return partA ? 1 : -1;
            const bool waitsA = ActorStates::awaitsAnswer(a.state());
            const bool waitsB = ActorStates::awaitsAnswer(b.state());
            if (waitsA != waitsB)
                return waitsA ? 1 : -1;
            const bool declinedA = a.state() == ActorState::declined;
            const bool declinedB = b.state() == ActorState::declined;
            if (declinedA != declinedB)
                return declinedA ? 1 : -1;
            return compareNicknames(a, b);
        };
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&rank](const Actor &a, const Actor &b) { return rank(a, b) < 0; });
        m_priorityActorCache = std::move(sorted);
    }
    return *m_priorityActorCache;
}

// Sorts a fresh copy on each call and leaves m_actorList as it is. The higher involvement value
// comes first, so 2 goes before 1, and nicknames decide within the same value.
QList<Actor> CalendarEvent::sortedAttendees() const
{
    QList<Actor> sorted = m_actorList;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Actor &a, const Actor &b) {
        const int roleA = ActorInvolvements::value(a.involvement());
        const int roleB = ActorInvolvements::value(b.involvement());
        if (roleA != roleB)
            return roleA > roleB;
        return compareNicknames(a, b) < 0;
    });
    return sorted;
}

QString CalendarEvent::themeName() const
{
    const bool involved = isInvolved();
    if (isMemo())
        return involved ? QStringLiteral("memo") : QStringLiteral("memoX");
    if (!involved)
        return QStringLiteral("meetingX");
    // myState() holds a value here, because isInvolved() is false without an own actor. Moving
    // this above the check would dereference an empty optional.
    const ActorState state = *myState();
    if (ActorStates::awaitsAnswer(state))
        return QStringLiteral("meeting_pending");
    return state == ActorState::declined ? QStringLiteral("meetingX") : QStringLiteral("meeting");
}

EventCardType CalendarEvent::cardType() const
{
    if (isMemo())
        return EventCardType::memo;
    return isEvent() ? EventCardType::event : EventCardType::error;
}

// The order of the tests sets the priority: a deleted meeting that still waits for an answer shows
// as deleted, not as unaccepted. Someone who declined gets the same state as someone who does not
// take part.
EventCardState CalendarEvent::cardState() const
{
    if (isDeleted())
        return EventCardState::deleted;
    if (!isInvolved())
        return EventCardState::watcher;
    const ActorState state = *myState();
    if (ActorStates::awaitsAnswer(state))
        return EventCardState::unaccepted;
    return state == ActorState::declined ? EventCardState::watcher : EventCardState::accepted;
}

LinkId CalendarEvent::linkId() const
{
    const Json number = intId();
    // An id that is not an integer gives a link with number 0.
    return LinkId(LinkType::planner, number.is_number_integer() ? number.get<qint64>() : 0);
}

std::optional<QString> CalendarEvent::actorsString() const
{
    return Actor::toActorListString(m_actorList);
}

bool CalendarEvent::isDefault() const
{
    // True only for a new event whose data still equals what it started with; without initial data
    // the answer is false.
    return m_initialData && isNew() && deepEq(*m_initialData, m_data);
}

EventRecord CalendarEvent::record(const QDateTime &now) const
{
    EventRecord row;
    row.id = id();
    // Read directly rather than through eventType(), which would write "unknown" into the row;
    // with no readable type the field keeps its default.
    if (const auto found = m_data.find("event_type"); found != m_data.end() && found->is_string())
        row.eventType = fromStd(found->get<std::string>());
    row.startTime = startTime();
    row.endTime = endTime();
    row.summary = summary();
    row.description = description();
    row.location = location();
    row.actorsString = actorsString();
    row.shouldNotify = shouldNotify();
    row.allDay = m_allDay;
    row.isPublic = isPublic();
    row.shouldSaveToDatabase = shouldSaveToDatabase(now);
    row.mightBeInTable = mightBeInTable();
    return row;
}
