#pragma once

#include "utils/corvane/thrumlet.h"
#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

#include <chrono>
#include <map>
#include <optional>

// The commands that read the sections' counts, through the gateway: their names, their
// arguments and the checks of their answers. Every answer belongs to the session it was sent
// in and is none when that session ended meanwhile (`Corvane::thrumletInSession`); a malformed
// answer is an AnswerError naming the command.
class CountCommands
{
public:
    // The lists of "chat.updatechannels". The count lists are read entry by entry by the chat
    // service (a bad entry is left out), so they stay as the server wrote them.
    struct ChatCounts
    {
        // Entries of unread and held messages per channel; empty when the answer has none.
        Json unread = Json::array();
        Json hold = Json::array();
        // The question and mention counts per project; null when the answer has none.
        Json trackedCounts;
        Json trackedCountsOthers;
        Json importantCounts;
    };
    // "chat.updatechannels" for the channels described by `currentChannels` (block notation).
    static QCoro::Task<std::optional<ChatCounts>>
    chatCounts(QString currentChannels, std::chrono::milliseconds delay = Thrumlet::defaultDelay);

    // "project.invite.count": the open invitations of the project (of all projects without
    // one); none also when the answer holds no number.
    static QCoro::Task<std::optional<qint64>> inviteCount(std::optional<qint64> project);

    // "tasks.getNewTasksCount": the new tasks by task type.
    using NewTasks = std::map<qint64, QSet<qint64>>;
    static QCoro::Task<std::optional<NewTasks>> newTasks();
};
