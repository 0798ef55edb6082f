/*
 * Sends the count commands through the gateway and turns their JSON answers into typed results.
 * Each command waits for its answer, returns none when there is no data for this session, and
 * otherwise picks out the members it needs. How strictly they are checked differs: a missing
 * invitation number gives none, while a missing task list throws.
 */
#include "utils/corvane/services/count_commands.h"

#include "utils/corvane/command_answer.h"
#include "utils/corvane/corvane.h"

#include <cmath>

QCoro::Task<std::optional<CountCommands::ChatCounts>>
CountCommands::chatCounts(QString currentChannels, std::chrono::milliseconds delay)
{
    const QString command = QStringLiteral("chat.updatechannels");
    Json args = Json::object();
    args["current-channels"] = toStd(currentChannels);
    const std::optional<Json> data =
        co_await Corvane::thrumletInSession(command, std::move(args), delay);
    if (!data)
        co_return std::nullopt;
    const CommandAnswer answer(command, *data);
    answer.object();
    ChatCounts counts;
    for (const auto &[key, list] : {std::pair("unread", &counts.unread), {"hold", &counts.hold}}) {
        // Anything but an array leaves the empty default, so the chat service can loop over both
        // lists without a test.
        if (const Json &value = answer.member(key); value.is_array())
            *list = value;
    }
    counts.trackedCounts = answer.member("trackedCounts");
    counts.trackedCountsOthers = answer.member("trackedCountsOthers");
    counts.importantCounts = answer.member("importantCounts");
    co_return counts;
}

QCoro::Task<std::optional<qint64>> CountCommands::inviteCount(std::optional<qint64> project)
{
    CorvaneArgs args;
    if (project)
        args = Json{{"project-id", *project}};
    const std::optional<Json> data = co_await Corvane::thrumletInSession(
        QStringLiteral("project.invite.count"), std::move(args));
    if (!data)
        co_return std::nullopt;
    const Json &success = jsonMemberOrNull(*data, "success");
    if (!success.is_number())
        co_return std::nullopt;
    // A fractional number is cut towards zero: 2.9 gives 2.
    co_return success.is_number_integer() ? success.get<qint64>()
                                          : static_cast<qint64>(std::trunc(success.get<double>()));
}

QCoro::Task<std::optional<CountCommands::NewTasks>> CountCommands::newTasks()
{
    const QString command = QStringLiteral("tasks.getNewTasksCount");
    const std::optional<Json> data = co_await Corvane::thrumletInSession(command);
    if (!data)
        co_return std::nullopt;
    const CommandAnswer answer(command, *data);
    const Json &list = answer.member("success");
    if (!list.is_array())
        throw answer.error(QStringLiteral("no list of new tasks"), "success");
    // Pairs of a task type and the list of its new tasks.
    NewTasks tasks;
    // Types sit at even positions, each followed by its list. [3, [11, 12], 3, [13], 5] gives type
    // 3 the tasks 11, 12 and 13, and type 5 an empty set.
    for (std::size_t i = 0; i < list.size(); i += 2) {
        if (!list[i].is_number_integer())
            throw answer.error(QStringLiteral("a task type is not an integer"), "success");
        // Creates the type's entry even if no list follows; a repeated type adds to the same set,
        // where duplicate ids count once.
        QSet<qint64> &ids = tasks[list[i].get<qint64>()];
        if (i + 1 < list.size() && list[i + 1].is_array()) {
            for (const Json &id : list[i + 1])
                if (id.is_number_integer())
                    ids.insert(id.get<qint64>());
        }
    }
    co_return tasks;
}
