/*
 * Asks for the new tasks a while after `init`, merges the answer into `m_tasks` by type and shows
 * the total as the red count; `close` empties both.
 */
#include "utils/corvane/services/task_service.h"

#include "framework/log.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/services/count_commands.h"

TaskService &TaskService::instance()
{
    static TaskService *service = new TaskService;
    return *service;
}

TaskService::TaskService() : BasicService(ServiceType::tasks), Updater(this) {}

QCoro::Task<> TaskService::init()
{
    co_await BasicService::init();
    update(firstDelay);
}

QCoro::Task<> TaskService::close()
{
    // Nothing of this user's tasks reaches the next one.
    cancelScheduled();
    m_tasks.clear();
    setRedCount(0);
    co_await BasicService::close();
}

QCoro::Task<void> TaskService::updater()
{
    if (!Corvane::existing() || !isActive())
        co_return;
    try {
        const std::optional<CountCommands::NewTasks> tasks = co_await CountCommands::newTasks();
        // An empty answer, or one that arrives after `close`, changes nothing.
        if (!tasks || !isActive() || tasks->empty())
            co_return;
        // A type the answer names has just these new tasks; the others keep theirs.
        for (const auto &[type, ids] : *tasks)
            m_tasks[type] = ids;
        // Summed over all kept types, not just the answer's: with 3 tasks of type 1 and 2 of type
        // 2 kept, an answer naming one task of type 1 gives 1 + 2 = 3.
        qsizetype total = 0;
        for (const auto &[type, set] : m_tasks)
            total += set.size();
        setRedCount(int(total));
    } catch (const std::exception &error) {
        Log::error(error);
    }
}
