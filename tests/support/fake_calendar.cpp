#include "fake_calendar.h"

#include "block_reader.h"

#include <algorithm>

namespace {

// A nested map travels as its key/value block.
Json calendarMapOf(const Json &value)
{
    return value.is_array() ? BlockReader::pairsToObject(value) : value;
}

Json calendarArgs(const HttpRequest &request)
{
    return FakeCalendar::commandArgs(request);
}

// The "actors" change map ("p<id>" -> involvement and state) as the server's actor list.
Json calendarActorList(const Json &changes)
{
    Json actors = Json::array();
    const Json map = calendarMapOf(changes);
    for (auto a = map.begin(); a != map.end(); ++a) {
        const Json entry = calendarMapOf(a.value());
        actors.push_back(Json{{"actorid", "p-" + a.key().substr(1)},
                              {"state", entry.value("state", 0)},
                              {"involvement", entry.value("involvement", 0)}});
    }
    return actors;
}

} // namespace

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
        const qint64 id = FakeCalendar::idOf(calendarArgs(r).value("id", Json()));
        return FakeReply::apiSuccess(contains(id) ? event(id) : Json());
    });
    service.answerCommand(QStringLiteral("calendar.event.set"), [this](const HttpRequest &r) {
        const Json args = calendarArgs(r);
        const qint64 id = FakeCalendar::idOf(args.value("id", Json()));
        if (!contains(id))
            return FakeReply::apiFailure("no such event");
        if (!mayEdit(id))
            return FakeReply::apiFailure(notEditorText);
        Json &stored = m_events[id];
        const Json changes = args.value("changes", Json::object());
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (it.key() == "actors") {
                stored["actors"] = calendarActorList(it.value());
            } else {
                stored[it.key()] = it.value();
            }
        }
        changed(id);
        return FakeReply::apiSuccess(stored);
    });
    service.answerCommand(QStringLiteral("calendar.event.new"), [this](const HttpRequest &r) {
        Json data = calendarArgs(r).value("data", Json::object());
        const qint64 id = m_nextId++;
        data["id"] = "p-" + std::to_string(id);
        data["meid"] = std::string("p-") + me;
        if (!data.contains("actors"))
            data["actors"] = Json::array(
                {Json{{"actorid", std::string("p-") + me}, {"state", 100}, {"involvement", 100}}});
        else
            data["actors"] = calendarActorList(data["actors"]);
        m_events[id] = data;
        changed(id);
        return FakeReply::apiSuccess(data);
    });
    service.answerCommand(QStringLiteral("calendar.event.delete"), [this](const HttpRequest &r) {
        const qint64 id = FakeCalendar::idOf(calendarArgs(r).value("id", Json()));
        if (contains(id) && !mayEdit(id))
            return FakeReply::apiFailure(notEditorText);
        const bool erased = m_events.erase(id) > 0;
        changed(id);
        return FakeReply::apiSuccess(erased);
    });
    service.answerCommand(QStringLiteral("calendar.event.state.set"), [this](const HttpRequest &r) {
        const Json args = calendarArgs(r);
        const qint64 id = FakeCalendar::idOf(args.value("id", Json()));
        if (!contains(id))
            return FakeReply::apiFailure("no such event");
        Json &stored = m_events[id];
        for (Json &actor : stored["actors"]) {
            if (FakeCalendar::idOf(actor["actorid"]) == QString::fromLatin1(me).toLongLong())
                actor["state"] = args.value("state", 0);
        }
        changed(id);
        return FakeReply::apiSuccess(stored);
    });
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

bool FakeCalendar::mayEdit(qint64 id) const
{
    const Json stored = event(id);
    if (!m_refuseNonEditors || stored.value("type", std::string()) != "meeting")
        return true;
    for (const Json &actor : stored.value("actors", Json::array())) {
        if (FakeCalendar::idOf(actor.value("actorid", Json())) ==
            QString::fromLatin1(me).toLongLong())
            return actor.value("involvement", 0) >= 75;
    }
    return false;
}

void FakeCalendar::add(const Json &event)
{
    const qint64 id = FakeCalendar::idOf(event["id"]);
    m_events[id] = event;
    if (id >= firstNewId)
        m_nextId = std::max(m_nextId, id + 1);
}

QList<Json> FakeCalendar::createdEvents() const
{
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
        for (size_t i = 0; i + 1 < dates.size(); i += 2) {
            const qint64 from = dates[i].get<qint64>();
            const qint64 to = dates[i + 1].get<qint64>();
            if (start < to && (end > from || (end == start && start >= from))) {
                events.push_back(event);
                break;
            }
        }
    }
    return events;
}
