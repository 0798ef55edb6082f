// The edit operations of CalendarEvent: each changes the local data at once, so every view
// shows the change while the command runs, sends one command and loads the server's answer.

#include "utils/corvane/calendar_event.h"
#include "utils/corvane/project.h"

#include "database/database.h"
#include "database/error_report.h"
#include "framework/detached.h"
#include "utils/corvane/calendar_commands.h"
#include "utils/corvane/calendar_notice.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/day.h"
#include "utils/corvane/not_taken_changes.h"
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

// The members of the data a save changes: what a change that did not reach the service keeps.
constexpr const char *editedMembers[] = {"ispublic", "starttime",   "endtime",     "allday",
                                         "location", "projectid",   "projectname", "actors",
                                         "summary",  "description", "event_type"};

// Puts the members of `under` into `over` where `over` has none.
void mergeUnder(Json &over, const Json &under)
{
    for (auto it = under.begin(); it != under.end(); ++it) {
        if (!over.contains(it.key()))
            over[it.key()] = it.value();
    }
}

} // namespace

bool CalendarEvent::isRegistered() const
{
    return Item::find<CalendarEvent>(QLatin1String(itemType), id()).data() == this;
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
    // A person given twice keeps the first place and the last entry. The data holds the actors
    // under their identifiers, as a server object does once normalised, so a load that keeps the
    // list (a change that did not reach the service) reads them back as they are.
    JsonObjectBuilder answer;
    JsonObjectBuilder held;
    for (const Actor &actor : actors) {
        m_actorList.append(actor);
        m_actorMap.insert(actor.personaId(), actor);
        Json entry = Json::object();
        entry["involvement"] = ActorInvolvements::value(actor.involvement());
        entry["state"] = ActorStates::value(actor.state());
        held.add(toStd(actor.personaId())) = entry;
        answer.add("p" + toStd(actor.personaId())) = std::move(entry);
    }
    m_data["actors"] = held.take();
    return answer.take();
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

    if (change.empty() && !m_unsent)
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
    // The reminders follow what the event shows: an answer equal to it writes nothing.
    if (!change.empty())
        saveToDatabase();

    // What this save sends: its change, with what did not reach the service before under it.
    Unsent sending;
    sending.change = std::move(change);
    for (const char *key : editedMembers) {
        const Json before = jsonMemberOrNull(kept, key);
        const Json now = jsonMemberOrNull(m_data, key);
        if (before != now) {
            sending.mine[key] = now;
            sending.base[key] = before;
        }
    }
    if (m_unsent) {
        mergeUnder(sending.change, m_unsent->change);
        mergeUnder(sending.mine, m_unsent->mine);
        // The service's value is the one from before the earlier change.
        for (auto it = m_unsent->base.begin(); it != m_unsent->base.end(); ++it)
            sending.base[it.key()] = it.value();
        m_unsent.reset();
    }

    changedHere();
    const Stamp madeAt = m_changedHereAt;
    const auto alive = m_lifeline.guard();
    const QString eventId = id();
    addSaving();
    commandSent();
    std::optional<Json> answer;
    std::exception_ptr failure;
    bool sessionEnded = false;
    try {
        answer = co_await CalendarCommands::setEvent(eventId, sending.change);
        sessionEnded = !answer;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return std::nullopt;
    commandEnded();
    if (sessionEnded) {
        removeSaving();
        co_return std::nullopt;
    }
    if (!failure) {
        try {
            loadOwnAnswer(*answer, madeAt);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    removeSaving();
    if (!failure)
        co_return sending.change;

    ErrorReport::print(QStringLiteral("Error while saving event ") + eventId, failure);
    const NotTakenReason reason = NotTakenReasons::of(failure);
    if (reason == NotTakenReason::unreachable) {
        // Kept as the person made it, shown everywhere and sent again with the next save.
        keepUnsent(std::move(sending), madeAt);
        notifyListeners();
        tellNotTaken(CalendarNotice::what(*this, CalendarChange::saved), reason);
        co_return std::nullopt;
    }
    // Refused: every field, the times, the spans and the actors return to what the service
    // holds, unless the person changed the event again meanwhile (that change's answer brings
    // the service's state).
    if (m_changedHereAt == madeAt) {
        Json restored = kept;
        for (auto it = sending.base.begin(); it != sending.base.end(); ++it) {
            if (it.value().is_null())
                restored.erase(it.key());
            else
                restored[it.key()] = it.value();
        }
        try {
            fromSite(std::move(restored));
        } catch (const std::exception &error) {
            ErrorReport::print(QStringLiteral("Restoring event ") + eventId, error);
        }
    }
    const NotTakenReason told = co_await afterRefusal(reason);
    if (alive)
        tellNotTaken(CalendarNotice::what(*this, CalendarChange::saved), told);
    co_return std::nullopt;
}

void CalendarEvent::keepUnsent(Unsent sending, Stamp madeAt)
{
    if (m_changedHereAt != madeAt) {
        // Changed here again since: a member changed since keeps its newer value, which its
        // own save sends (or keeps).
        Json stale = Json::array();
        for (auto it = sending.mine.begin(); it != sending.mine.end(); ++it) {
            if (jsonMemberOrNull(m_data, it.key().c_str()) != it.value())
                stale.push_back(it.key());
        }
        for (const Json &key : stale) {
            const std::string member = key.get<std::string>();
            sending.mine.erase(member);
            sending.base.erase(member);
            for (const std::string &sent : changeKeysOf(member))
                sending.change.erase(sent);
        }
    }
    if (m_unsent) {
        // A newer change kept before this one wins.
        mergeUnder(m_unsent->change, sending.change);
        mergeUnder(m_unsent->mine, sending.mine);
        mergeUnder(m_unsent->base, sending.base);
    } else if (!sending.change.empty()) {
        m_unsent = std::move(sending);
    }
}

std::vector<std::string> CalendarEvent::changeKeysOf(const std::string &member) const
{
    if (member == "event_type")
        return {"type"};
    // A memo's text goes as its first line and the rest.
    if (member == "description" && isMemo())
        return {"summary", "description"};
    return {member};
}

void CalendarEvent::loadOwnAnswer(const Json &answer, Stamp madeAt)
{
    // Changed here again meanwhile: the newer change's answer brings the service's state.
    if (m_changedHereAt != madeAt)
        return;
    fromSite(answer);
}

QCoro::Task<NotTakenReason> CalendarEvent::afterRefusal(NotTakenReason reason)
{
    // Refused perhaps because the service no longer has the event (deleted elsewhere): asked
    // for it once, without showing a load, a deleted one leaves its days and its page says so,
    // rather than taking edit after edit that is each refused; one still there shows what the
    // service holds.
    const auto alive = m_lifeline.guard();
    const QString eventId = id();
    const Stamp asked = nextStamp();
    std::optional<Json> current;
    try {
        current = co_await CalendarCommands::getEvent(eventId);
    } catch (const std::exception &error) {
        ErrorReport::print(QStringLiteral("Checking event ") + eventId, error);
        co_return reason;
    }
    if (!alive || !current)
        co_return reason;
    if (current->is_null()) {
        if (takesLoad(asked)) {
            markGone();
            notifyListeners();
        }
        co_return NotTakenReason::deletedElsewhere;
    }
    loadAnswer(*current, QStringLiteral("Checking event ") + eventId, asked);
    co_return reason;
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
    const Stamp sentAt = nextStamp();
    QSharedPointer<CalendarEvent> created;
    std::exception_ptr failure;
    try {
        const std::optional<Json> answer = co_await CalendarCommands::newEvent(std::move(map));
        if (alive && answer)
            created = fromSite(*answer, sentAt);
    } catch (...) {
        failure = std::current_exception();
        created.reset();
    }
    if (!alive)
        co_return created;
    if (created)
        kill();
    removeSaving();
    if (failure) {
        ErrorReport::print(QStringLiteral("Error while creating event ") + id(), failure);
        // Nothing of it on the service: it stays new, and its page tries again.
        tellNotTaken(CalendarNotice::what(*this, CalendarChange::created),
                     NotTakenReasons::of(failure));
    }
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
    changedHere();
    const Stamp madeAt = m_changedHereAt;

    const auto alive = m_lifeline.guard();
    const QString eventId = id();
    addSaving();
    commandSent();
    std::optional<bool> deleted = false;
    std::exception_ptr failure;
    try {
        deleted = co_await CalendarCommands::deleteEvent(eventId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return deleted.value_or(false);
    commandEnded();
    if (!failure && !deleted) {
        // The session ended: nothing of it is put back into the next one.
        removeSaving();
        co_return false;
    }
    if (!failure && *deleted) {
        m_unsent.reset();
        detached(confirmDeleted(), QStringLiteral("Removing deleted event ") + eventId);
        removeSaving();
        co_return true;
    }
    // Refused or failed: the event is back in its days and among the invitations, unless it
    // was changed here again meanwhile.
    if (m_changedHereAt == madeAt) {
        m_data["deleted"] = false;
        redoTimes();
        registerWithService();
    }
    removeSaving();
    if (failure)
        ErrorReport::print(QStringLiteral("Error while deleting event ") + eventId, failure);
    NotTakenReason reason = failure ? NotTakenReasons::of(failure) : NotTakenReason::refused;
    if (reason != NotTakenReason::unreachable)
        reason = co_await afterRefusal(reason);
    if (alive)
        tellNotTaken(CalendarNotice::what(*this, CalendarChange::deleted), reason);
    co_return false;
}

QCoro::Task<> CalendarEvent::confirmDeleted()
{
    // No reminder of the deleted event may remain.
    co_await Database::instance().removeEvent(id());
    const auto notifications = Notifications::instance();
    co_await notifications->update();
}

QCoro::Task<std::optional<NotTakenReason>> CalendarEvent::setMyState(ActorState state,
                                                                     Telling telling)
{
    const std::optional<Actor> mine = me();
    if (!mine || mine->state() == state)
        co_return std::nullopt;
    const Actor answered(mine->personaId(), state, mine->involvement());
    m_actorMap.insert(answered.personaId(), answered);
    changedHere();
    const Stamp madeAt = m_changedHereAt;
    registerWithService();
    notifyListeners();
    notifySpanDays();

    const auto alive = m_lifeline.guard();
    const QString eventId = id();
    commandSent();
    std::optional<Json> answer;
    std::exception_ptr failure;
    try {
        answer = co_await CalendarCommands::setMyState(eventId, state);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return std::nullopt;
    commandEnded();
    if (!failure && !answer)
        co_return std::nullopt; // the session ended
    if (!failure) {
        try {
            // Answers travel over separate connections and may arrive in any order: once the
            // user has answered again, this earlier answer's event would show the earlier
            // choice over the later one. The later answer brings the event as the server then
            // holds it.
            loadOwnAnswer(*answer, madeAt);
            co_return std::nullopt;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The earlier answer shows again wherever the new one was shown.
    if (m_changedHereAt == madeAt && m_actorMap.value(answered.personaId(), *mine) == answered)
        m_actorMap.insert(mine->personaId(), *mine);
    registerWithService();
    notifyListeners();
    notifySpanDays();
    ErrorReport::print(QStringLiteral("Error while saving 'mystate' for event ") + eventId,
                       failure);
    NotTakenReason reason = NotTakenReasons::of(failure);
    if (reason != NotTakenReason::unreachable)
        reason = co_await afterRefusal(reason);
    if (!alive || !isRegistered())
        co_return std::nullopt;
    if (telling == Telling::itself)
        tellNotTaken(CalendarNotice::what(*this, CalendarChange::answered), reason);
    co_return reason;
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

void CalendarEvent::tellNotTaken(const QString &what, NotTakenReason reason) const
{
    // Only the registered object: a copy left over from an ended session stays quiet.
    if (isRegistered())
        NotTakenChanges::shared().tell({what, reason});
}

void CalendarEvent::kill()
{
    m_unsent.reset();
    changedHere();
    m_data["deleted"] = true;
    redoTimes();
    registerWithService();
}
