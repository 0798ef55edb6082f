/*
 * Lays out a project's title beside its remove button and decides once, in the constructor,
 * whether the title is bold. Tapping the row runs `onOpen`, and the button runs `onRemove`.
 * `refresh` recolours the icon but leaves the weight alone, so a bold title stays bold until the
 * list builds a new row.
 */
#include "pages/toolbox/figma/figma_project_row.h"

#include "pages/settings/settings_icons.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/controls/title_bar_icon.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/svg_picture_view.h"

#include <QHBoxLayout>

namespace toolbox::figma {

FigmaProjectRow::FigmaProjectRow(const QString &title, const std::optional<QDateTime> &added,
                                 const QDateTime &now, Action onOpen, Action onRemove,
                                 QWidget *parent)
    : InkWell(parent), m_title(new StyledText(title)), m_bold(isNew(added, now))
{
    setObjectName(QStringLiteral("figmaProjectRow"));
    setOnTap(std::move(onOpen));
    setAccessibleName(title);
    m_title->setRole(TextRole::bodyLarge);
    m_title->setWordWrap(true);
    m_title->setTextStyle(TextStyle().withWeight(m_bold ? 700 : 400));
    m_removeIcon = SettingsIcons::view(SettingsIcon::cancel,
                                       CorvaneTheme::of(this).palette().color(QPalette::Text));
    m_remove = new TitleBarIcon(m_removeIcon, std::move(onRemove), 48);
    m_remove->setObjectName(QStringLiteral("figmaRemoveProject"));
    m_remove->setAccessibleName(QStringLiteral("Remove ") + title);
    m_remove->setToolTip(QStringLiteral("Remove from the list"));
    auto *row = new QHBoxLayout(this);
    // The vertical margins belong to the text's own layout, so they do not push the button
    // inwards. On the right 16 - 12 = 4 pixels remain beside it.
    row->setContentsMargins(margins.left(), 0, margins.right() - 12, 0);
    row->setSpacing(8);
    auto *text = new QVBoxLayout;
    text->setContentsMargins(0, margins.top(), 0, margins.bottom());
    text->addWidget(m_title);
    row->addLayout(text, 1);
    row->addWidget(m_remove, 0, Qt::AlignVCenter);
}

// secsTo() drops the fraction: 3.9 seconds count as 3 and are new, 4.0 are not. A time later than
// `now` gives a negative number and is new as well.
bool FigmaProjectRow::isNew(const std::optional<QDateTime> &added, const QDateTime &now)
{
    if (!added || !added->isValid())
        return true;
    return added->secsTo(now) < boldSeconds;
}

void FigmaProjectRow::refresh()
{
    InkWell::refresh();
    SettingsIcons::recolor(m_removeIcon, SettingsIcon::cancel,
                           CorvaneTheme::of(this).palette().color(QPalette::Text));
}

} // namespace toolbox::figma
