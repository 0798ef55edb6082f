#pragma once

#include "utils/corvane/project.h"

#include <QCoroTask>
#include <QWidget>

// A project's picture and name where the user may not change the project (a meeting's page):
// "No project" without one, "unknown" for a project without a name.
class ProjectInfo : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectInfo(Project::Ptr project, QWidget *parent = nullptr);

    const Project::Ptr &project() const { return m_project; }
    QString text() const;

private:
    Project::Ptr m_project;
};

// Shows `ProjectInfo` at the top centre of the window of `context`; completes when it closes.
QCoro::Task<> showProjectInfo(QWidget *context, Project::Ptr project);
