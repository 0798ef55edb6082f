/*
 * Builds a pill by handing a finished label and options to the `PillBox` constructor, then lays
 * the project's picture over the left padding. Whether there is a project decides the padding, the
 * text and its style. The picture is placed by hand on each resize.
 */
#include "widgets/calendar/cards/project_box_old.h"

#include "utils/corvane/project.h"
#include "widgets/event_theme.h"
#include "widgets/general/projects/project_icon.h"
#include "widgets/general/text/overflow_text.h"

namespace {

PillBox::Options projectBoxOldOptions(bool withProject, const EventTheme &theme, bool highlighted,
                                      PillBox::Action onTap)
{
    PillBox::Options options;
    options.backgroundColor = highlighted ? theme.projectPillbox() : QColor(Qt::transparent);
    // The picture spans 5 to 21 from the left, so 25 leaves a gap of 4 before the name.
    options.padding = QMargins(withProject ? 25 : 16, 5, 16, 5);
    // Round ends whatever the height.
    options.radius = 40;
    options.shrink = true;
    options.onTap = std::move(onTap);
    return options;
}

OverflowText *projectBoxOldLabel(const Project *project, const EventTheme &theme,
                                 const std::optional<QString> &text)
{
    auto *label = new OverflowText(ProjectBoxOld::textFor(project, text),
                                   project ? theme.summaryStyle() : theme.noProjectStyle());
    label->setSoftWrap(false);
    label->setOverflow(TextOverflow::fade);
    return label;
}

} // namespace

QString ProjectBoxOld::textFor(const Project *project, const std::optional<QString> &text)
{
    // A project wins over `text`, even when it has no name.
    if (project)
        return project->name().value_or(QStringLiteral("unknown"));
    return text.value_or(QStringLiteral("No project"));
}

// The base is built first and only reads `project`; the move into `m_project` comes after. The
// cast of `child()` relies on the pill's child being the label made by `projectBoxOldLabel`.
ProjectBoxOld::ProjectBoxOld(QSharedPointer<Project> project, const EventTheme &theme,
                             bool highlighted, Action onTap, std::optional<QString> text,
                             QWidget *parent)
    : PillBox(projectBoxOldLabel(project.data(), theme, text),
              projectBoxOldOptions(!project.isNull(), theme, highlighted, std::move(onTap)),
              parent),
      m_project(std::move(project)), m_label(static_cast<OverflowText *>(child()))
{
    setObjectName(QStringLiteral("projectBoxOld"));
    setAccessibleName(m_label->text());
    if (m_project) {
        m_icon = ProjectIcon::sized(m_project.data(), iconSize, this);
        // The picture lies over the pill, so it lets the mouse through for a tap there to reach
        // the pill.
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void ProjectBoxOld::resizeEvent(QResizeEvent *event)
{
    PillBox::resizeEvent(event);
    // Centred by height: a pill 30 high puts the picture at 7. Without a project there is none to
    // place.
    if (m_icon)
        m_icon->setGeometry(iconLeft, (height() - iconSize) / 2, iconSize, iconSize);
}
