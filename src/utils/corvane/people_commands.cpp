/*
 * Sends four people commands through the shared client and turns their JSON answers into values
 * for the caller. Each call builds its arguments, awaits the answer and checks its shape before
 * using it. Nothing is kept between calls, so they need no order among themselves. The checks
 * differ in strictness: the list of details skips entries it cannot use, while the other calls
 * throw on an answer of the wrong shape.
 */
#include "utils/corvane/people_commands.h"

#include "utils/corvane/command_answer.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/item.h"

#include <chrono>

QCoro::Task<Json> PeopleCommands::lookup(QString personaIdOrAddress)
{
    const QString command = QStringLiteral("persona.lookup");
    Json args = Json::object();
    args["personaid"] = toStd(personaIdOrAddress);
    Json record = co_await Corvane::require().send(command, std::move(args));
    // Called for its check alone; the record itself is returned unchanged.
    CommandAnswer(command, record).object(QStringLiteral("answered no person record"));
    co_return record;
}

QCoro::Task<QList<Json>> PeopleCommands::details(QStringList personaIds)
{
    Json ids = Json::array();
    for (const QString &id : std::as_const(personaIds))
        ids.push_back(toStd(id));
    Json args = Json::object();
    args["personaid"] = std::move(ids);
    const Json answer =
        co_await Corvane::require().send(QStringLiteral("persona.details"), std::move(args));
    QList<Json> entries;
    if (answer.is_array()) {
        // Dropped entries leave no gap, so the result can be shorter than `personaIds` and must
        // not be matched to it by position.
        for (const Json &entry : answer)
            if (entry.is_object())
                entries.append(entry);
    }
    co_return entries;
}

QCoro::Task<PeopleCommands::Self> PeopleCommands::self()
{
    const QString command = QStringLiteral("session.self");
    const Json answer = co_await Corvane::require().thrumlet(command);
    const Json &personaId = jsonMemberOrNull(answer, "personaid");
    // An identifier that is empty once normalised is refused like a missing one.
    if (personaId.is_null() || Item::fixId(personaId).isEmpty())
        throw CommandAnswer(command, answer)
            .error(QStringLiteral("answered no person"), "personaid");
    Self self{personaId, std::nullopt};
    // A missing or non-integer number leaves `userId` empty instead of failing the call.
    if (const Json &id = jsonMemberOrNull(answer, "userid"); id.is_number_integer())
        self.userId = id.get<qint64>();
    co_return self;
}

QCoro::Task<std::optional<PeopleCommands::Online>> PeopleCommands::online(QDateTime from)
{
    const QString command = QStringLiteral("clientdb.online.get");
    Json args = Json::object();
    args["from"] = from.toMSecsSinceEpoch();
    args["order"] = true;
    const std::optional<Json> data =
        co_await Corvane::thrumletInSession(command, std::move(args), std::chrono::milliseconds(0));
    if (!data)
        co_return std::nullopt;
    const CommandAnswer answer(command, *data);
    answer.object();
    Online online;
    if (const Json &timestamp = answer.member("timestamp"); timestamp.is_number())
        online.timestamp = timestamp.get<qint64>();
    // Pairs of a person and the milliseconds of the time.
    if (const Json &list = answer.member("online"); list.is_array()) {
        // A last element without a partner is ignored: of five elements, the pairs at 0 and 2 are
        // read. Testing `i + 1` also avoids unsigned wrap-around on an empty list.
        for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
            const Json &id = list[i];
            const Json &ms = list[i + 1];
            // One bad time fails the whole answer, including pairs already read.
            if (!ms.is_number())
                throw answer.error(QStringLiteral("An online time is not a number"), "online");
            // A numeric identifier becomes its JSON text, so 42 gives "42".
            online.people.append(
                {id.is_string() ? fromStd(id.get<std::string>()) : fromStd(id.dump()),
                 QDateTime::fromMSecsSinceEpoch(ms.get<qint64>())});
        }
    }
    co_return online;
}
