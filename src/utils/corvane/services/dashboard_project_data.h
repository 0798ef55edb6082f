#pragma once

#include <optional>

// The dashboard's count for one project (or for none picked).
struct DashboardProjectData
{
    std::optional<qint64> project;
    // Open invitations last answered; none until answered.
    std::optional<qint64> count;
};
