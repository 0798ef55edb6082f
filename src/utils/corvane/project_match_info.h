#pragma once

#include "framework/enum_table.h"

#include <QString>

// Which field of a project a search matched, for display under its name.
enum class ProjectMatchKind { tags, company, label };

struct ProjectMatchKindInfo
{
    // The kind as shown: "Tags", "Company" or "label".
    const char *text;
};

const EnumTable<ProjectMatchKind, ProjectMatchKindInfo> &enumTableOf(ProjectMatchKind);

// One matched field of a project: its kind and the matched text ("region: Malaga" for a label).
struct ProjectMatchInfo
{
    ProjectMatchKind kind;
    QString text;

    // "Tags", "Company" or "label".
    QString kindText() const;

    friend bool operator==(const ProjectMatchInfo &a, const ProjectMatchInfo &b)
    {
        return a.kind == b.kind && a.text == b.text;
    }
};
