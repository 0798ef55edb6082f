/*
 * Plays the calendar part of the service in memory: the constructor registers answers for the
 * calendar commands, and these read and change the events in m_events, keyed by numeric id.
 * Arguments come in as nested key/value blocks, which commandArgs() folds into objects. New and
 * changed events go through take(), where a check may refuse them before they are stored and
 * changed() is called; deletion erases directly, and add() stores without a check. The answers
 * hold a pointer to the calendar, so it must live on while the service can still call them.
 */
#include "fake_calendar.h"

#include "block_reader.h"

#include <algorithm>
#include <optional>

namespace {

// A nested map travels as its key/value block.
Json calendarMapOf(const Json &value)
{
    // An array of odd length, or with a key that is no string, throws BlockReadError. Other values
    // pass unchanged, so a map already folded can be given again.
    return value.is_array() ? BlockReader::pairsToObject(value) : value;
}

// The arguments of a calendar command; none when they cannot be read (not block notation, a
// key/value block of an odd length, nested deeper than any JSON the client reads).
std::optional<Json> calendarArgs(const HttpRequest &request)
{
    try {
        return FakeCalendar::commandArgs(request);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// How the service refuses a command whose arguments it cannot read.
FakeReply calendarBadArguments()
{
    return FakeReply::apiFailure("Bad arguments");
}

// The "actors" change map ("p<id>" -> involvement and state) as the server's actor list; none
// when it is not such a map.
std::optional<Json> calendarActorList(const Json &changes)
{
    Json actors = Json::array();
    const Json map = calendarMapOf(changes);
    if (!map.is_object())
        return std::nullopt;
    for (auto a = map.begin(); a != map.end(); ++a) {
        if (!a.value().is_object())
            return std::nullopt;
        const std::string &key = a.key();
        // "p12" becomes "p-12": the first character is dropped whatever it is. The min() covers an
        // empty key, for which substr(1) would throw.
        actors.push_back(Json{{"actorid", "p-" + key.substr(std::min<size_t>(key.size(), 1))},
                              {"state", a.value().value("state", Json(0))},
                              {"involvement", a.value().value("involvement", Json(0))}});
    }
    return actors;
}

FakeReply calendarNotActors()
{
    return FakeReply::apiFailure("\"actors\" is not a map of people to their state and part");
}

} // namespace

// 7 and "p-7" both give 7. A missing id, a text that is no number or a value of another type gives
// 0.
qint64 FakeCalendar::idOf(const Json &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    QString text = value.is_string() ? fromStd(value.get<std::string>()) : QString();
    text.remove(QStringLiteral("p-"));
    return text.toLongLong();
}

FakeCalendar::FakeCalendar(FakeService &service)
{
    service.answerGateway(QStringLiteral("calendar.events.get2"), [this](const GatewayCommand &c) {
        return GatewayAnswer::json(
            Json{{"events", eventsTouching(c.argsObject().value("dates", Json()))}});
    });
    service.answerCommand(QStringLiteral("calendar.event.get"), [this](const HttpRequest &r) {
        const std::optional<Json> args = calendarArgs(r);
        if (!args)
            return calendarBadArguments();
        const qint64 id = FakeCalendar::idOf(args->value("id", Json()));
        // An unknown id is no failure: the answer is a success holding null.
        return FakeReply::apiSuccess(contains(id) ? event(id) : Json());
    });
    service.answerCommand(QStringLiteral("calendar.event.set"), [this](const HttpRequest &r) {
        const std::optional<Json> args = calendarArgs(r);
        if (!args)
            return calendarBadArguments();
        const qint64 id = FakeCalendar::idOf(args->value("id", Json()));
        if (!contains(id))
            return FakeReply::apiFailure("no such event");
        if (!mayEdit(id))
            return FakeReply::apiFailure(notEditorText);
        const Json changes = args->value("changes", Json::object());
        if (!changes.is_object())
            return FakeReply::apiFailure("\"changes\" is not a map");
        // Edits a copy, so a refusal, here or in take(), leaves the stored event as it was. The id
        // is known to exist by now; operator[] would otherwise create an entry.
        Json changed = m_events[id];
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (it.key() == "actors") {
                const std::optional<Json> actors = calendarActorList(it.value());
                if (!actors)
                    return calendarNotActors();
                // A sent actor map replaces the whole list: people not named in it are gone from
                // the event.
                changed["actors"] = *actors;
            } else {
                changed[it.key()] = it.value();
            }
        }
        return take(id, std::move(changed));
    });
    service.answerCommand(QStringLiteral("calendar.event.new"), [this](const HttpRequest &r) {
        const std::optional<Json> args = calendarArgs(r);
        if (!args)
            return calendarBadArguments();
        Json data = args->value("data", Json::object());
        if (!data.is_object())
            return FakeReply::apiFailure("\"data\" is not a map");
        // nextId() does not reserve the number. The counter moves on in take(), after the check,
        // so a refused event leaves the same id for the next try.
        const qint64 id = nextId();
        data["id"] = "p-" + std::to_string(id);
        data["meid"] = std::string("p-") + me;
        if (!data.contains("actors")) {
            data["actors"] = Json::array(
                {Json{{"actorid", std::string("p-") + me}, {"state", 100}, {"involvement", 100}}});
        } else {
            const std::optional<Json> actors = calendarActorList(data["actors"]);
            if (!actors)
                return calendarNotActors();
            data["actors"] = *actors;
        }
        return take(id, std::move(data));
    });
    service.answerCommand(QStringLiteral("calendar.event.delete"), [this](const HttpRequest &r) {
        const std::optional<Json> args = calendarArgs(r);
        if (!args)
            return calendarBadArguments();
        const qint64 id = FakeCalendar::idOf(args->value("id", Json()));
        if (contains(id) && !mayEdit(id))
            return FakeReply::apiFailure(notEditorText);
        // Deleting an unknown id succeeds with false, and changed() is called in that case too.
        const bool erased = m_events.erase(id) > 0;
        changed(id);
        return FakeReply::apiSuccess(erased);
    });
    service.answerCommand(QStringLiteral("calendar.event.state.set"), [this](const HttpRequest &r) {
        const std::optional<Json> args = calendarArgs(r);
        if (!args)
            return calendarBadArguments();
        const qint64 id = FakeCalendar::idOf(args->value("id", Json()));
        if (!contains(id))
            return FakeReply::apiFailure("no such event");
        // Rights are not asked here: mayEdit() guards editing and deleting, while this touches
        // just the state of the actor whose id is me.
        Json changed = m_events[id];
        const auto actors = changed.find("actors");
        if (actors != changed.end() && actors->is_array()) {
            for (Json &actor : *actors) {
                if (actor.is_object() && FakeCalendar::idOf(jsonMemberOrNull(actor, "actorid")) ==
                                             QString::fromLatin1(me).toLongLong())
                    actor["state"] = args->value("state", Json(0));
            }
        }
        return take(id, std::move(changed));
    });
}

// Stores an event that a command created or changed. An empty text from m_check accepts it; any
// other text is sent back as the failure and nothing is stored.
FakeReply FakeCalendar::take(qint64 id, Json event)
{
    if (m_check) {
        const QString refusal = m_check(id, event);
        if (!refusal.isEmpty())
            return FakeReply::apiFailure(toStd(refusal));
    }
    m_events[id] = event;
    // Keeps the counter above the ids stored from firstNewId on. The largest 64-bit id is left out
    // because id + 1 would overflow.
    if (id >= firstNewId && id < std::numeric_limits<qint64>::max())
        m_nextId = std::max(m_nextId, id + 1);
    changed(id);
    return FakeReply::apiSuccess(event);
}

Json FakeCalendar::meeting(qint64 id, const QDateTime &start, const QDateTime &end,
                           const QList<ActorEntry> &actors)
{
    Json list = Json::array();
    for (const ActorEntry &actor : actors) {
        list.push_back(Json{{"actorid", "p-" + toStd(actor.personaId)},
                            {"state", actor.state},
                            {"involvement", actor.involvement}});
    }
    return Json{{"id", "p-" + std::to_string(id)},
                {"type", "meeting"},
                {"starttime", start.toMSecsSinceEpoch()},
                {"endtime", end.toMSecsSinceEpoch()},
                {"summary", "Meeting " + std::to_string(id)},
                {"meid", std::string("p-") + me},
                {"actors", list}};
}

Json FakeCalendar::memo(qint64 id, const QDateTime &start, const QString &summary,
                        const QString &description)
{
    // A memo ends when it starts; eventsTouching() has a condition of its own for such zero-length
    // events.
    return Json{{"id", "p-" + std::to_string(id)},
                {"type", "memo"},
                {"starttime", start.toMSecsSinceEpoch()},
                {"endtime", start.toMSecsSinceEpoch()},
                {"summary", toStd(summary)},
                {"description", toStd(description)},
                {"meid", std::string("p-") + me},
                {"actors",
                 Json::array({Json{
                     {"actorid", std::string("p-") + me}, {"state", 100}, {"involvement", 100}}})}};
}

// Folds from the outside in: the arguments, then "changes" and "data", then "actors" in them, then
// each actor. So "changes" ["actors" ["p7" ["state" 50]]] becomes {"changes": {"actors": {"p7":
// {"state": 50}}}}. Throws on unreadable text; calendarArgs() turns that into no value, sentArgs()
// passes it on.
Json FakeCalendar::commandArgs(const HttpRequest &request)
{
    Json args = BlockReader::readArgsObject(request.queryValue(QStringLiteral("args")));
    for (const char *key : {"changes", "data"}) {
        if (!args.contains(key))
            continue;
        Json map = calendarMapOf(args[key]);
        if (map.contains("actors")) {
            Json actors = calendarMapOf(map["actors"]);
            for (auto &entry : actors)
                entry = calendarMapOf(entry);
            map["actors"] = actors;
        }
        args[key] = map;
    }
    return args;
}

QList<Json> FakeCalendar::sentArgs(const FakeService &service, const QString &command)
{
    QList<Json> sent;
    for (const HttpRequest &request : service.commandRequests(command))
        sent.append(commandArgs(request));
    return sent;
}

// Callers make sure the id exists first: event() gives null for an unknown one, and value() throws
// on null. Anything but a meeting may be edited, and so may a meeting while m_refuseNonEditors is
// off.
bool FakeCalendar::mayEdit(qint64 id) const
{
    const Json stored = event(id);
    if (!m_refuseNonEditors || stored.value("type", std::string()) != "meeting")
        return true;
    for (const Json &actor : stored.value("actors", Json::array())) {
        // The first entry for me decides: involvement 75 may edit, 74 or none given may not.
        // Without such an entry the answer is no.
        if (FakeCalendar::idOf(actor.value("actorid", Json())) ==
            QString::fromLatin1(me).toLongLong())
            return actor.value("involvement", 0) >= 75;
    }
    return false;
}

void FakeCalendar::add(const Json &event)
{
    // The event must have an "id"; one already stored under the same id is replaced.
    const qint64 id = FakeCalendar::idOf(event["id"]);
    m_events[id] = event;
    if (id >= firstNewId && id < std::numeric_limits<qint64>::max())
        m_nextId = std::max(m_nextId, id + 1);
}

// Normally gives the counter, which add() and take() only raise, so the id of a deleted event is
// not handed out again. Once the counter is past m_largestId it looks for the first gap instead:
// with firstNewId, +1 and +3 taken, it returns firstNewId + 2.
qint64 FakeCalendar::nextId() const
{
    if (m_nextId <= m_largestId)
        return m_nextId;
    qint64 id = firstNewId;
    for (auto it = m_events.lower_bound(firstNewId); it != m_events.end() && it->first == id; ++it)
        ++id;
    return id;
}

QList<Json> FakeCalendar::createdEvents() const
{
    // Goes by id alone, so an event put in through add() with an id in this range is listed too.
    QList<Json> created;
    for (auto it = m_events.lower_bound(firstNewId); it != m_events.end(); ++it)
        created.append(it->second);
    return created;
}

Json FakeCalendar::event(qint64 id) const
{
    const auto found = m_events.find(id);
    return found == m_events.end() ? Json() : found->second;
}

Json FakeCalendar::eventsTouching(const Json &dates) const
{
    Json events = Json::array();
    for (const auto &[id, event] : m_events) {
        const qint64 start = event.value("starttime", qint64(0));
        const qint64 end = event.value("endtime", start);
        // dates is a flat list of from and to in turn; a last bound without a partner is ignored,
        // and null gives no events.
        for (size_t i = 0; i + 1 < dates.size(); i += 2) {
            const qint64 from = dates[i].get<qint64>();
            const qint64 to = dates[i + 1].get<qint64>();
            // Ranges are half open. Against 100 to 200, an event from 50 to 100 is out, and so is
            // one starting at 200; a zero-length one at 100 is in through the second condition.
            if (start < to && (end > from || (end == start && start >= from))) {
                events.push_back(event);
                // One hit is enough: an event touching two ranges is listed once.
                break;
            }
        }
    }
    return events;
}
