#pragma once

#include "utils/corvane/project.h"

#include <QObject>
#include <QString>

#include <optional>

// The one current project filter: when the user picks a project, the calendar's day lists, the
// chat lists, the avatar grid and the sections' web addresses narrow down to it; with none
// picked they show everything. Setting it notifies every view and model that listens.
//
// Projects are compared by identifier: a sign-out empties the registry and the next session
// makes new objects for the same projects, and the filter keeps holding the same project
// across that. It lives as long as the process and is not cleared by signing out.
class ProjectFilter : public QObject
{
    Q_OBJECT
public:
    static ProjectFilter &instance();

    // The filtered project, or null for all projects. When the registry holds a newer object of
    // the same identifier (a later session), that one.
    Project::Ptr project() const;
    // Setting the project the filter holds already (by identifier) does nothing; another one,
    // or none, is stored and notifies.
    void setProject(Project::Ptr project);

    // True while no project is set; otherwise whether `project` is the filtered one.
    bool contains(const Project *project) const;
    bool contains(const Project::Ptr &project) const { return contains(project.data()); }

    // The query that narrows a service page to the filtered project: "?<arg>=<id>", or the
    // empty text while no project is set.
    QString projectArgs(const QString &arg = QStringLiteral("project")) const;

    // "Pick a project..." while no project is set; the project's name, or "unknown".
    QString name() const;
    // The picture path for the filter bar's icon: none while no project is set, otherwise the
    // project's picture or the default one.
    std::optional<QString> iconPath() const;

Q_SIGNALS:
    void changed();

private:
    ProjectFilter() = default;

    Project::Ptr m_project;
};
