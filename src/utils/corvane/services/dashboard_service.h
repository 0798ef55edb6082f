#pragma once

#include "utils/corvane/services/basic_service.h"
#include "utils/corvane/services/dashboard_project_data.h"
#include "utils/mixins/updater.h"

#include <QMetaObject>

#include <map>

// The dashboard section's service: its red count is the number of open project invitations
// ("project.invite.count") of the project picked in the filter, asked 5 seconds after `init`
// and at once whenever the filter changes.
class DashboardService : public BasicService, public Updater
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds firstDelay{5000};

    static DashboardService &instance();

    // The record of the project picked now (or of none), made when missing.
    DashboardProjectData &projectData();
    DashboardProjectData &getProjectData(std::optional<qint64> project);

    QCoro::Task<> init() override;
    QCoro::Task<> close() override;

protected:
    QCoro::Task<void> updater() override;

private:
    DashboardService();
    void setNumbers();

    std::map<std::optional<qint64>, DashboardProjectData> m_projects;
    QMetaObject::Connection m_projectListener;
};
