// The edit operations of CalendarEvent: each changes the local data at once, so every view
// shows the change while the command runs, sends one command and loads the server's answer.

#include "utils/corvane/calendar_event.h"
#include "utils/corvane/project.h"

#include "database/database.h"
#include "database/error_report.h"
#include "framework/detached.h"
#include "utils/corvane/calendar_commands.h"
#include "utils/corvane/calendar_save_signals.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/day.h"
#include "utils/corvane/notifications.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project.h"
#include "utils/corvane/user_data.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/json_object_builder.h"

#include <QCoroTask>

#include <stdexcept>
#include <unordered_map>

namespace {

qint64 &tempIdCounter()
{
    static qint64 counter = CalendarEvent::tempIdBase;
    return counter;
}

// The lines of a text: split at line feeds, carriage returns and both together; a text ends
// without an empty last line, and the empty text has none.
QStringList memoLines(const QString &text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(line);
            line.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// The same instant and the same kind of time.
bool sameEventTime(const QDateTime &a, const QDateTime &b)
{
    return a == b && a.timeSpec() == b.timeSpec();
}

struct ActorHash
{
    size_t operator()(const Actor &actor) const
    {
        return qHashMulti(0, actor.personaId(), int(actor.state()), int(actor.involvement()));
    }
};

// The same actors in any order, each as often. Counted by hash: the editor hands back a
// meeting's whole list, which may hold thousands of people.
bool sameActorSet(const QList<Actor> &a, const QList<Actor> &b)
{
    if (a.size() != b.size())
        return false;
    std::unordered_map<Actor, qsizetype, ActorHash> counts;
    counts.reserve(size_t(a.size()));
    for (const Actor &actor : a)
        ++counts[actor];
    for (const Actor &actor : b) {
        const auto found = counts.find(actor);
        if (found == counts.end() || found->second == 0)
            return false;
        --found->second;
    }
    return true;
}

} // namespace

CalendarSaveSignals &CalendarEvent::saveSignals()
{
    // Made on first use and kept for the process.
    static auto *signals_ = new CalendarSaveSignals;
    return *signals_;
}

qint64 CalendarEvent::lastTempId()
{
    return tempIdCounter();
}

void CalendarEvent::addSaving()
{
    ++m_savingCount;
    notifyListeners();
}

void CalendarEvent::removeSaving()
{
    if (m_savingCount == 0)
        return;
    --m_savingCount;
    notifyListeners();
}

void CalendarEvent::notifySpanDays()
{
    Day::notifyLongEventDays(id());
    if (!m_dayEvents)
        return;
    for (const DayEvent &span : std::as_const(*m_dayEvents))
        Day::shared(span.startTime)->notifyListeners();
}

void CalendarEvent::setEventType(const QString &type)
{
    m_data["event_type"] = toStd(type);
}

Json CalendarEvent::setActorList(const QList<Actor> &actors)
{
    m_actorList.clear();
    m_actorMap.clear();
    m_priorityActorCache.reset();
    m_actorList.reserve(actors.size());
    m_actorMap.reserve(actors.size());
    // A person given twice keeps the first place and the last entry.
    JsonObjectBuilder answer;
    for (const Actor &actor : actors) {
        m_actorList.append(actor);
        m_actorMap.insert(actor.personaId(), actor);
        Json &entry = answer.add("p" + toStd(actor.personaId()));
        entry = Json::object();
        entry["involvement"] = ActorInvolvements::value(actor.involvement());
        entry["state"] = ActorStates::value(actor.state());
    }
    Json object = answer.take();
    m_data["actors"] = object;
    return object;
}

QCoro::Task<std::optional<Json>> CalendarEvent::save(CalendarEventChanges changes)
{
    // Refused before anything changes: a memo's title is the first line of its text.
    if (isMemo() && changes.summary)
        throw std::invalid_argument("For memos cannot pass a summary");

    const Json kept = m_data;
    Json change = Json::object();
    bool timesChanged = false;

    if (changes.isPublic && *changes.isPublic != isPublic()) {
        m_data["ispublic"] = *changes.isPublic;
        change["ispublic"] = *changes.isPublic;
    }
    if (changes.startTime && !sameEventTime(*changes.startTime, startTime())) {
        const qint64 ms = changes.startTime->toMSecsSinceEpoch();
        m_data["starttime"] = ms;
        change["starttime"] = ms;
        m_startTime = *changes.startTime;
        timesChanged = true;
    }
    if (changes.endTime && !sameEventTime(*changes.endTime, endTime())) {
        const qint64 ms = changes.endTime->toMSecsSinceEpoch();
        m_data["endtime"] = ms;
        change["endtime"] = ms;
        m_endTime = *changes.endTime;
        timesChanged = true;
    }
    if (changes.allDay && *changes.allDay != m_allDay) {
        m_allDay = *changes.allDay;
        m_data["allday"] = m_allDay;
        change["allday"] = m_allDay;
        timesChanged = true;
    }
    if (changes.location && *changes.location != location()) {
        m_data["location"] = toStd(*changes.location);
        change["location"] = toStd(*changes.location);
    }
    if (changes.setProject && changes.project != project()) {
        if (!changes.project) {
            m_data.erase("projectid");
            m_data.erase("projectname");
            change["projectid"] = 0;
            change["projectname"] = nullptr;
        } else {
            // The identifier goes as its text, in the data and to the server alike: only the
            // number 0 means "no project".
            const Json id = toStd(changes.project->id());
            const Json name = toStd(changes.project->name().value_or(QStringLiteral("unknown")));
            m_data["projectid"] = id;
            m_data["projectname"] = name;
            change["projectid"] = id;
            change["projectname"] = name;
        }
    }
    if (changes.actorList && !sameActorSet(*changes.actorList, m_actorList))
        change["actors"] = setActorList(*changes.actorList);

    if (isMemo()) {
        if (changes.description && *changes.description != description()) {
            m_data["description"] = toStd(*changes.description);
            const QStringList lines = memoLines(*changes.description);
            change["summary"] = toStd(lines.value(0));
            change["description"] = toStd(lines.mid(1).join(QLatin1Char('\n')));
        }
        if (changes.eventType &&
            (*changes.eventType == QLatin1String("memo") ||
             *changes.eventType == QLatin1String("memodone")) &&
            *changes.eventType != eventType()) {
            m_data["event_type"] = toStd(*changes.eventType);
            change["type"] = toStd(*changes.eventType);
        }
    } else {
        if (changes.summary && *changes.summary != summary()) {
            m_data["summary"] = toStd(*changes.summary);
            change["summary"] = toStd(*changes.summary);
        }
        if (changes.description && *changes.description != description()) {
            m_data["description"] = toStd(*changes.description);
            change["description"] = toStd(*changes.description);
        }
    }

    if (change.empty())
        co_return std::nullopt;
    if (isNew()) {
        // Only local until `saveNew`; its spans still follow its times.
        if (timesChanged)
            redoTimes();
        notifyListeners();
        co_return change;
    }
    if (timesChanged)
        redoTimes();

    const auto alive = m_lifeline.guard();
    const QString eventId = id();
    addSaving();
    std::optional<Json> answer;
    std::exception_ptr failure;
    bool sessionEnded = false;
    try {
        answer = co_await CalendarCommands::setEvent(eventId, change);
        sessionEnded = !answer;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return std::nullopt;
    if (sessionEnded) {
        removeSaving();
        co_return std::nullopt;
    }
    if (!failure) {
        try {
            fromSite(*answer);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    removeSaving();
    if (!failure)
        co_return change;

    // Every field, the times, the spans and the actors return to their state before the call.
    try {
        fromSite(kept);
    } catch (const std::exception &error) {
        ErrorReport::print(QStringLiteral("Restoring event ") + eventId, error);
    }
    ErrorReport::print(QStringLiteral("Error while saving event ") + eventId, failure);
    // Not a quiet "nothing changed": the person is told that the change did not stay.
    tellNotSaved(false);
    // Refused perhaps because the service no longer has the event (deleted elsewhere): asked
    // for it once, without showing a load, a deleted one leaves its days and its page says so,
    // rather than taking edit after edit that is each refused.
    std::optional<Json> current;
    try {
        current = co_await CalendarCommands::getEvent(eventId);
    } catch (const std::exception &error) {
        ErrorReport::print(QStringLiteral("Checking event ") + eventId, error);
    }
    if (alive && current && current->is_null()) {
        markGone();
        notifyListeners();
    }
    co_return std::nullopt;
}

QSharedPointer<CalendarEvent> CalendarEvent::create(const QString &eventType, bool isPublic,
                                                    const QDateTime &start,
                                                    const CalendarEventCreateOptions &options)
{
    const Corvane *client = Corvane::existing();
    if (!client || !client->user() || !client->user()->persona)
        throw std::logic_error("A new event needs a signed-in user");
    if (!options.endTime && !options.duration)
        throw std::invalid_argument("A new event needs an end or a duration");
    const QDateTime end =
        options.endTime ? *options.endTime : start.addMSecs(options.duration->count());
    const std::string meid = toStd(client->user()->persona->id());

    const qint64 tempId = ++tempIdCounter();
    auto event = shared(Json(tempId));

    Json me = Json::object();
    me["involvement"] = ActorInvolvements::value(ActorInvolvement::head);
    me["state"] = ActorStates::value(ActorState::attending);
    me["me"] = true;
    Json actors = Json::object();
    actors[meid] = std::move(me);

    Json data = Json::object();
    data["new"] = true;
    data["event_type"] = toStd(eventType);
    data["starttime"] = start.toMSecsSinceEpoch();
    data["endtime"] = end.toMSecsSinceEpoch();
    data["summary"] = "";
    data["description"] = options.description ? Json(toStd(*options.description)) : Json();
    data["allday"] = false;
    data["ispublic"] = isPublic;
    data["meid"] = meid;
    data["actors"] = std::move(actors);
    if (options.project) {
        data["projectid"] = toStd(options.project->id());
        data["projectname"] = toStd(options.project->name().value_or(QStringLiteral("unknown")));
    }

    event->m_initialData = data;
    event->loadData(data);
    return event;
}

QCoro::Task<QSharedPointer<CalendarEvent>> CalendarEvent::saveNew()
{
    Json map = Json::object();
    map["type"] = toStd(eventType());
    map["starttime"] = startTime().toMSecsSinceEpoch();
    map["endtime"] = endTime().toMSecsSinceEpoch();
    map["allday"] = m_allDay;
    const std::optional<QString> project = projectId();
    map["projectid"] = project ? Json(toStd(*project)) : Json(0);
    if (project) {
        const auto name = m_data.find("projectname");
        map["projectname"] = name != m_data.end() && name->is_string() ? *name : Json("unknown");
    } else {
        map["projectname"] = nullptr;
    }
    map["involvement"] = ActorInvolvements::value(ActorInvolvement::head);
    map["ispublic"] = m_data.value("ispublic", Json(false)) == true;
    if (isMemo()) {
        const QStringList lines = memoLines(description());
        map["summary"] = toStd(lines.value(0));
        map["description"] = toStd(lines.mid(1).join(QLatin1Char('\n')));
    } else {
        map["summary"] = toStd(summary().trimmed());
        map["actors"] = setActorList(QList<Actor>(m_actorList));
        map["location"] = toStd(location());
    }

    const auto alive = m_lifeline.guard();
    addSaving();
    QSharedPointer<CalendarEvent> created;
    bool failed = false;
    try {
        const std::optional<Json> answer = co_await CalendarCommands::newEvent(std::move(map));
        if (alive && answer)
            created = fromSite(*answer);
    } catch (const std::exception &error) {
        ErrorReport::print(QStringLiteral("Error while creating event ") + id(), error);
        created.reset();
        failed = true;
    }
    if (!alive)
        co_return created;
    if (created)
        kill();
    removeSaving();
    if (failed)
        tellNotSaved(true);
    co_return created;
}

QCoro::Task<bool> CalendarEvent::delete_()
{
    if (!canEdit() || isDeleted())
        co_return false;
    // A new event lives only here: its temporary identifier names nothing on the server, and
    // once killed no page creates it on closing.
    if (isNew()) {
        kill();
        co_return true;
    }
    m_data["deleted"] = true;
    redoTimes();
    registerWithService();

    const auto alive = m_lifeline.guard();
    const QString eventId = id();
    addSaving();
    std::optional<bool> deleted = false;
    try {
        deleted = co_await CalendarCommands::deleteEvent(eventId);
    } catch (const std::exception &error) {
        ErrorReport::print(QStringLiteral("Error while deleting event ") + eventId, error);
    }
    if (!alive)
        co_return deleted.value_or(false);
    if (!deleted) {
        // The session ended: nothing of it is put back into the next one.
        removeSaving();
        co_return false;
    }
    if (*deleted) {
        detached(confirmDeleted(), QStringLiteral("Removing deleted event ") + eventId);
    } else {
        // Refused or failed: the event is back in its days and among the invitations.
        m_data["deleted"] = false;
        redoTimes();
        registerWithService();
    }
    removeSaving();
    co_return *deleted;
}

QCoro::Task<> CalendarEvent::confirmDeleted()
{
    // No reminder of the deleted event may remain.
    co_await Database::instance().removeEvent(id());
    const auto notifications = Notifications::instance();
    co_await notifications->update();
}

QCoro::Task<> CalendarEvent::setMyState(ActorState state)
{
    const std::optional<Actor> mine = me();
    if (!mine || mine->state() == state)
        co_return;
    const Actor answered(mine->personaId(), state, mine->involvement());
    m_actorMap.insert(answered.personaId(), answered);
    registerWithService();
    notifyListeners();
    notifySpanDays();

    const auto alive = m_lifeline.guard();
    const QString eventId = id();
    const quint64 asked = ++m_myStateAsked;
    std::exception_ptr failure;
    try {
        const std::optional<Json> answer = co_await CalendarCommands::setMyState(eventId, state);
        if (!alive || !answer)
            co_return;
        // Answers travel over separate connections and may arrive in any order: once the user
        // has answered again, this earlier answer's event would show the earlier choice over
        // the later one. The later answer brings the event as the server then holds it.
        if (asked == m_myStateAsked)
            fromSite(*answer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !alive)
        co_return;
    // The earlier answer shows again wherever the new one was shown.
    if (m_actorMap.value(answered.personaId(), *mine) == answered)
        m_actorMap.insert(mine->personaId(), *mine);
    registerWithService();
    notifyListeners();
    notifySpanDays();
    ErrorReport::print(QStringLiteral("Error while saving 'mystate' for event ") + eventId,
                       failure);
}

void CalendarEvent::startNow(const QDateTime &now)
{
    const QDateTime start = DateTimeEx::atFiveMinutes(now);
    const QDateTime end = start >= endTime() ? start.addSecs(300) : endTime();
    CalendarEventChanges changes;
    changes.startTime = start;
    changes.endTime = end;
    detached(save(changes), QStringLiteral("Starting event ") + id());
}

void CalendarEvent::endNow(const QDateTime &now)
{
    const QDateTime end = DateTimeEx::atFiveMinutes(now);
    const QDateTime start = end <= startTime() ? end.addSecs(-300) : startTime();
    CalendarEventChanges changes;
    changes.startTime = start;
    changes.endTime = end;
    detached(save(changes), QStringLiteral("Ending event ") + id());
}

void CalendarEvent::tellNotSaved(bool creation)
{
    // Only the registered object: a copy left over from an ended session stays quiet.
    const auto self = Item::find<CalendarEvent>(QLatin1String(itemType), id());
    if (self.data() == this)
        Q_EMIT saveSignals().notSaved(self, creation);
}

void CalendarEvent::kill()
{
    m_data["deleted"] = true;
    redoTimes();
    registerWithService();
}
