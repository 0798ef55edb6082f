#pragma once

#include "utils/corvane/services/basic_service.h"
#include "utils/mixins/updater.h"

#include <QSet>

#include <map>

// The tasks section's service: its red count is the number of new tasks
// ("tasks.getNewTasksCount"), asked once, 5 seconds after `init`. The answer lists, per task
// type, the new tasks; a type an answer leaves out keeps its tasks from earlier answers.
class TaskService : public BasicService, public Updater
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds firstDelay{5000};

    static TaskService &instance();

    QCoro::Task<> init() override;
    QCoro::Task<> close() override;

    // The new tasks of each type, as last answered.
    const std::map<qint64, QSet<qint64>> &tasks() const { return m_tasks; }

protected:
    QCoro::Task<void> updater() override;

private:
    TaskService();

    std::map<qint64, QSet<qint64>> m_tasks;
};
