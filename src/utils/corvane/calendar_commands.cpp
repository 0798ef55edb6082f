#include "utils/corvane/calendar_commands.h"

#include "utils/corvane/calendar_event.h"
#include "utils/corvane/command_answer.h"
#include "utils/corvane/corvane.h"

namespace {

// How an answer holding events at `path` is read: of each event, the members the client does
// not read that hold arrays or objects are kept as text, so a deep value costs its text.
std::shared_ptr<const JsonKeptMembers> eventsAt(std::vector<std::string> path)
{
    return std::make_shared<const JsonKeptMembers>(
        JsonKeptMembers{std::move(path), CalendarEvent::readMembers()});
}

// An answer that is one event.
const std::shared_ptr<const JsonKeptMembers> &oneEvent()
{
    static const auto keep = eventsAt({});
    return keep;
}

// An answer whose "events" list the events.
const std::shared_ptr<const JsonKeptMembers> &eventList()
{
    static const auto keep = eventsAt({"events", "[]"});
    return keep;
}

Json calendarEventArgs(const QString &id)
{
    Json args = Json::object();
    args["id"] = "p-" + toStd(id);
    return args;
}

// An answer that must be an event (any map: the event checks its own fields).
QCoro::Task<std::optional<Json>> calendarEventAnswer(QString command, Json args)
{
    const std::optional<Json> data =
        co_await Corvane::sendInSession(command, std::move(args), oneEvent());
    if (!data)
        co_return std::nullopt;
    CommandAnswer(command, *data).object(QStringLiteral("The answer is not an event"));
    co_return data;
}

} // namespace

QCoro::Task<std::optional<Json>> CalendarCommands::getEvent(QString id)
{
    const QString command = QStringLiteral("calendar.event.get");
    const std::optional<Json> data =
        co_await Corvane::sendInSession(command, calendarEventArgs(id), oneEvent());
    if (!data)
        co_return std::nullopt;
    // No data: the service has no such event.
    if (!data->is_null())
        CommandAnswer(command, *data).object(QStringLiteral("The answer is not an event"));
    co_return data;
}

QCoro::Task<std::optional<Json>> CalendarCommands::setEvent(QString id, Json changes)
{
    Json args = calendarEventArgs(id);
    args["changes"] = std::move(changes);
    return calendarEventAnswer(QStringLiteral("calendar.event.set"), std::move(args));
}

QCoro::Task<std::optional<Json>> CalendarCommands::newEvent(Json data)
{
    Json args = Json::object();
    args["data"] = std::move(data);
    return calendarEventAnswer(QStringLiteral("calendar.event.new"), std::move(args));
}

QCoro::Task<std::optional<bool>> CalendarCommands::deleteEvent(QString id)
{
    const std::optional<Json> answer = co_await Corvane::sendInSession(
        QStringLiteral("calendar.event.delete"), calendarEventArgs(id));
    if (!answer)
        co_return std::nullopt;
    co_return *answer == true;
}

QCoro::Task<std::optional<Json>> CalendarCommands::setMyState(QString id, ActorState state)
{
    Json args = calendarEventArgs(id);
    args["state"] = ActorStates::value(state);
    return calendarEventAnswer(QStringLiteral("calendar.event.state.set"), std::move(args));
}

QCoro::Task<std::optional<CalendarCommands::Changes>>
CalendarCommands::changedSince(QDateTime since)
{
    Json args = Json::object();
    args["type"] = "home";
    args["lastmodified"] = since.toMSecsSinceEpoch();
    std::optional<Json> answer = co_await Corvane::sendInSession(
        QStringLiteral("calendar.events.get"), std::move(args), eventList());
    if (!answer)
        co_return std::nullopt;
    // Moved out, not copied, as the day loads' events are.
    Changes changes;
    if (jsonMember(*answer, "personas"))
        changes.personas = std::move((*answer)["personas"]);
    if (jsonMember(*answer, "events"))
        changes.events = std::move((*answer)["events"]);
    co_return changes;
}

QCoro::Task<std::optional<Json>> CalendarCommands::eventsOfDays(QString args)
{
    const QString command = QStringLiteral("calendar.events.get2");
    std::optional<Json> answer = co_await Corvane::thrumletInSession(
        command, std::move(args), Thrumlet::defaultDelay, eventList());
    if (!answer)
        co_return std::nullopt;
    CommandAnswer(command, *answer).object();
    // Moved out, not copied: thousands of events, whose values may be large.
    if (!answer->contains("events"))
        co_return Json();
    co_return std::move((*answer)["events"]);
}

QCoro::Task<std::optional<Json>> CalendarCommands::prefs()
{
    return Corvane::sendInSession(QStringLiteral("calendar.prefs.get"));
}
