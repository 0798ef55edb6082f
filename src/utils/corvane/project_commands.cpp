/*
 * Each call builds its JSON arguments, sends them through Corvane and unpacks the answer. The
 * calls made with thrumletInSession pass its empty result on as nullopt, while the others start
 * from Corvane::require(). They differ in strictness: history throws when "success" is not a list,
 * info then answers an empty list, and cardPrefs hands the value on unchecked.
 */
#include "utils/corvane/project_commands.h"

#include "utils/corvane/command_answer.h"
#include "utils/corvane/corvane.h"

#include <chrono>

QCoro::Task<std::optional<QList<Json>>> ProjectCommands::info(Json projectNumber)
{
    Json args = Json::object();
    args["projectid"] = Json::array({std::move(projectNumber)});
    const std::optional<Json> answer = co_await Corvane::thrumletInSession(
        QStringLiteral("project.clientdb.info"), std::move(args));
    if (!answer)
        co_return std::nullopt;
    QList<Json> records;
    // Elements that are not maps are dropped, so a list of one map and the number 3 yields one
    // record. An empty list means the server answered without records, unlike nullopt.
    if (const Json &list = jsonMemberOrNull(*answer, "success"); list.is_array()) {
        for (const Json &record : list)
            if (record.is_object())
                records.append(record);
    }
    co_return records;
}

QCoro::Task<std::optional<Json>> ProjectCommands::history(int limit)
{
    // Kept in a variable because the answer's errors are built with it too.
    const QString command = QStringLiteral("vaxel.service.history.get");
    Json args = Json::object();
    args["limit"] = limit;
    const std::optional<Json> data = co_await Corvane::thrumletInSession(command, std::move(args));
    if (!data)
        co_return std::nullopt;
    const CommandAnswer answer(command, *data);
    const Json &history = answer.member("success");
    if (!history.is_array())
        throw answer.error(QStringLiteral("The project history is not a list"), "success");
    co_return history;
}

QCoro::Task<> ProjectCommands::setHistory(Json moves)
{
    Json args = Json::object();
    args["array"] = std::move(moves);
    co_await Corvane::require().send(QStringLiteral("vaxel.service.history.set-array"),
                                     std::move(args));
}

QCoro::Task<Json> ProjectCommands::cardPrefs()
{
    const Json answer = co_await Corvane::require().thrumlet(QStringLiteral("vaxel.get-card-prefs"),
                                                             {}, std::chrono::milliseconds(0));
    co_return jsonMemberOrNull(answer, "success");
}
