/*
 * Keeps the number of open invitations separately for each picked project and shows the one for
 * the project picked now. A request comes from the delayed update in `init` or from a filter
 * change, runs through `updater` and files its answer in `m_projects`; `setNumbers` then passes
 * the current project's record to the red count. `close` drops the listener, the records and the
 * scheduled request before the base class closes.
 */
#include "utils/corvane/services/dashboard_service.h"

#include "framework/log.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/project_filter.h"
#include "utils/corvane/services/count_commands.h"

namespace {

std::optional<qint64> pickedProjectId()
{
    const Project::Ptr project = ProjectFilter::instance().project();
    if (!project)
        return std::nullopt;
    const Json id = project->intId();
    if (!id.is_number_integer())
        return std::nullopt;
    return id.get<qint64>();
}

} // namespace

DashboardService &DashboardService::instance()
{
    static DashboardService *service = new DashboardService;
    return *service;
}

DashboardService::DashboardService() : BasicService(ServiceType::dashboard), Updater(this) {}

DashboardProjectData &DashboardService::getProjectData(std::optional<qint64> project)
{
    auto found = m_projects.find(project);
    if (found == m_projects.end())
        found = m_projects.emplace(project, DashboardProjectData{project, std::nullopt}).first;
    return found->second;
}

DashboardProjectData &DashboardService::projectData()
{
    return getProjectData(pickedProjectId());
}

QCoro::Task<> DashboardService::init()
{
    co_await BasicService::init();
    update(firstDelay);
    // A second `init` without a `close` between must not connect again, or each filter change
    // would call `update` twice.
    if (!m_projectListener)
        m_projectListener = connect(&ProjectFilter::instance(), &ProjectFilter::changed, this,
                                    [this] { update(); });
}

QCoro::Task<> DashboardService::close()
{
    disconnect(m_projectListener);
    m_projectListener = {};
    m_projects.clear();
    // Nothing of this user's counts reaches the next one.
    cancelScheduled();
    setRedCount(0);
    co_await BasicService::close();
}

QCoro::Task<void> DashboardService::updater()
{
    // Read before the wait: if the filter moves from project 7 to 9 meanwhile, the answer is still
    // filed under 7, and `setNumbers` shows the record of 9.
    const std::optional<qint64> project = pickedProjectId();
    if (!Corvane::existing() || !isActive())
        co_return;
    std::optional<qint64> count;
    try {
        count = co_await CountCommands::inviteCount(project);
    } catch (const std::exception &error) {
        Log::error(error);
        co_return;
    }
    // A count arriving after `close` is dropped, or it would refill the cleared records.
    if (!count || !isActive())
        co_return;
    getProjectData(project).count = *count;
    setNumbers();
}

void DashboardService::setNumbers()
{
    setRedCount(int(projectData().count.value_or(0)));
}
