/*
 * Shows a project as a fixed row of icon and name, with no control to change it. The constructor
 * lays the row out once from `text`, and `showProjectInfo` puts it in a `CustomDialog` and waits
 * for that to close.
 */
#include "widgets/dialogs/project_info.h"

#include "widgets/dialogs/custom_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/projects/project_icon.h"
#include "widgets/general/text/overflow_text.h"

#include <QHBoxLayout>

ProjectInfo::ProjectInfo(Project::Ptr project, QWidget *parent)
    : QWidget(parent), m_project(std::move(project))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 0, 0);
    row->setSpacing(0);
    // Without a project there is no icon, and the label starts right at the 10 margin.
    if (m_project) {
        row->addWidget(ProjectIcon::sized(m_project.data(), 24), 0, Qt::AlignVCenter);
        row->addSpacing(12);
    }
    auto *label = new OverflowText(text(), TextStyle());
    label->setSoftWrap(false);
    label->setOverflow(TextOverflow::fade);
    row->addWidget(label, 1, Qt::AlignVCenter);
}

QString ProjectInfo::text() const
{
    if (!m_project)
        return QStringLiteral("No project");
    // A missing name and an empty one are treated alike.
    const QString name = m_project->name().value_or(QString());
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

QCoro::Task<> showProjectInfo(QWidget *context, Project::Ptr project)
{
    CustomDialog::Options options;
    options.alignment = Qt::AlignTop | Qt::AlignHCenter;
    co_await DialogHost::open(context,
                              new CustomDialog(new ProjectInfo(std::move(project)), options));
}
