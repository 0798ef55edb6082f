#include "utils/corvane/services/task_service.h"

#include "framework/log.h"
#include "utils/corvane/corvane.h"

#include <stdexcept>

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
    Corvane *client = Corvane::existing();
    if (!client || !isActive())
        co_return;
    const auto session = client->sessionGuard();
    try {
        const Json answer = co_await client->thrumlet(QStringLiteral("tasks.getNewTasksCount"));
        if (!session || !isActive())
            co_return;
        const Json list = answer.is_object() ? answer.value("success", Json()) : Json();
        if (!list.is_array())
            throw std::runtime_error("tasks.getNewTasksCount: no list of new tasks");
        // Pairs of a task type and the list of its new tasks.
        for (std::size_t i = 0; i < list.size(); i += 2) {
            if (!list[i].is_number_integer())
                throw std::runtime_error("tasks.getNewTasksCount: a task type is not an integer");
            QSet<qint64> &tasks = m_tasks[list[i].get<qint64>()];
            tasks.clear();
            const Json ids = i + 1 < list.size() ? list[i + 1] : Json::array();
            if (ids.is_array()) {
                for (const Json &id : ids)
                    if (id.is_number_integer())
                        tasks.insert(id.get<qint64>());
            }
            qsizetype total = 0;
            for (const auto &[type, set] : m_tasks)
                total += set.size();
            setRedCount(int(total));
        }
    } catch (const std::exception &error) {
        Log::error(error);
    }
}
