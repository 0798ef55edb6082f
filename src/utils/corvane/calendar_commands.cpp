#include "utils/corvane/calendar_commands.h"

#include "utils/corvane/command_answer.h"
#include "utils/corvane/corvane.h"

namespace {

Json calendarEventArgs(const QString &id)
{
    Json args = Json::object();
    args["id"] = "p-" + toStd(id);
    return args;
}

// An answer that must be an event (any map: the event checks its own fields).
QCoro::Task<std::optional<Json>> calendarEventAnswer(QString command, Json args)
{
    const std::optional<Json> data = co_await Corvane::sendInSession(command, std::move(args));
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
        co_await Corvane::sendInSession(command, calendarEventArgs(id));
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
    const std::optional<Json> answer =
        co_await Corvane::sendInSession(QStringLiteral("calendar.events.get"), std::move(args));
    if (!answer)
        co_return std::nullopt;
    Changes changes;
    if (const Json *personas = jsonMember(*answer, "personas"))
        changes.personas = *personas;
    if (const Json *events = jsonMember(*answer, "events"))
        changes.events = *events;
    co_return changes;
}

QCoro::Task<std::optional<Json>> CalendarCommands::eventsOfDays(QString args)
{
    const QString command = QStringLiteral("calendar.events.get2");
    std::optional<Json> answer = co_await Corvane::thrumletInSession(command, std::move(args));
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
