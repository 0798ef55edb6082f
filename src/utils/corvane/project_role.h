#pragma once

#include "framework/enum_table.h"
#include "utils/extensions/json.h"

#include <QString>

#include <optional>

// The signed-in user's role in a project, or a member's. The server and the projects file carry
// a number: `guest` 25, `doer` 50, `lead` 75; `unknown` has none.
enum class ProjectRole { unknown = 0, guest = 25, doer = 50, lead = 75 };

struct ProjectRoleInfo
{
    // "Unknown", "Guest", "Doer" or "Lead".
    const char *label;
};

const EnumTable<ProjectRole, ProjectRoleInfo> &enumTableOf(ProjectRole);

namespace ProjectRoles {

// The role's number; none for `unknown`.
std::optional<int> value(ProjectRole role);
QString label(ProjectRole role);

// A number read by range: none gives `unknown`, below 50 `guest`, 50 to 74 `doer`, 75 or more
// `lead`.
ProjectRole fromNumber(std::optional<qint64> number);
// A value from the server: null gives `unknown`, an integer its role by range. Throws
// AnswerError for anything else.
ProjectRole fromJson(const Json &value);

} // namespace ProjectRoles
