/*
 * Ties each kind of matched field to its key and its display text, in one table built on first
 * use, where kindText looks the text up.
 */
#include "utils/corvane/project_match_info.h"

// The unnamed argument only selects this overload by its type.
const EnumTable<ProjectMatchKind, ProjectMatchKindInfo> &enumTableOf(ProjectMatchKind)
{
    static const EnumTable<ProjectMatchKind, ProjectMatchKindInfo> table(
        "ProjectMatchKind", {
                                {ProjectMatchKind::tags, "tags", {"Tags"}},
                                {ProjectMatchKind::company, "company", {"Company"}},
                                {ProjectMatchKind::label, "label", {"label"}},
                            });
    return table;
}

QString ProjectMatchInfo::kindText() const
{
    return QString::fromUtf8(enumTable<ProjectMatchKind>().info(kind).text);
}
