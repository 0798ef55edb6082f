/*
 * Converts a project role to and from its number, and to its label. A role goes out as its exact
 * enum value but comes in by range: fromJson checks the JSON type and hands integers to
 * fromNumber, which accepts any of them.
 */
#include "utils/corvane/project_role.h"

#include "utils/corvane/answer_error.h"
#include <stdexcept>

const EnumTable<ProjectRole, ProjectRoleInfo> &enumTableOf(ProjectRole)
{
    static const EnumTable<ProjectRole, ProjectRoleInfo> table(
        "ProjectRole", {
                           {ProjectRole::unknown, "unknown", {"Unknown"}},
                           {ProjectRole::guest, "guest", {"Guest"}},
                           {ProjectRole::doer, "doer", {"Doer"}},
                           {ProjectRole::lead, "lead", {"Lead"}},
                       });
    return table;
}

namespace ProjectRoles {

std::optional<int> value(ProjectRole role)
{
    // The enum's 0 must not get out as a number: fromNumber would read it back as guest, like
    // anything else below 50, negative numbers included.
    if (role == ProjectRole::unknown)
        return std::nullopt;
    return static_cast<int>(role);
}

QString label(ProjectRole role)
{
    return QString::fromUtf8(enumTable<ProjectRole>().info(role).label);
}

ProjectRole fromNumber(std::optional<qint64> number)
{
    if (!number)
        return ProjectRole::unknown;
    if (*number < 50)
        return ProjectRole::guest;
    if (*number < 75)
        return ProjectRole::doer;
    return ProjectRole::lead;
}

ProjectRole fromJson(const Json &value)
{
    if (value.is_null())
        return ProjectRole::unknown;
    if (value.is_number_integer())
        return fromNumber(value.get<qint64>());
    throw AnswerError(QStringLiteral("A project role must be a whole number, got ") +
                      fromStd(value.dump()));
}

} // namespace ProjectRoles
