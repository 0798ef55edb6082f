/*
 * Holds one optional project and derives from it which projects pass, the query that narrows a
 * page, and the name and picture to show. The display methods read through project(), which
 * prefers the registry's current object; contains and projectArgs need just the identifier and use
 * the held one.
 */
#include "utils/corvane/project_filter.h"

#include "utils/extensions/string_extension.h"

ProjectFilter &ProjectFilter::instance()
{
    // Never deleted, so no destructor of it runs while the process exits.
    static ProjectFilter *filter = new ProjectFilter;
    return *filter;
}

Project::Ptr ProjectFilter::project() const
{
    if (!m_project)
        return {};
    if (Project::Ptr current = Project::find(m_project->id()))
        return current;
    return m_project;
}

void ProjectFilter::setProject(Project::Ptr project)
{
    // Two nulls count as the same; a null and a project do not.
    const bool same =
        project && m_project ? project->id() == m_project->id() : !project && !m_project;
    if (same) {
        // The newer object of the same project is the one to read from.
        m_project = std::move(project);
        return;
    }
    // Stored before the signal, so a listener that calls project() already gets the new choice.
    m_project = std::move(project);
    Q_EMIT changed();
}

bool ProjectFilter::contains(const Project *project) const
{
    if (!m_project)
        return true;
    return project && project->id() == m_project->id();
}

QString ProjectFilter::projectArgs(const QString &arg) const
{
    if (!m_project)
        return {};
    // Identifiers are digits; anything else must not change the page's query.
    return QLatin1Char('?') + arg + QLatin1Char('=') +
           StringExtension::encodeUriComponent(m_project->id());
}

QString ProjectFilter::name() const
{
    const Project::Ptr current = project();
    if (!current)
        return QStringLiteral("Pick a project...");
    return current->name().value_or(QStringLiteral("unknown"));
}

std::optional<QString> ProjectFilter::iconPath() const
{
    const Project::Ptr current = project();
    if (!current)
        return std::nullopt;
    return current->icon();
}
