/*
 * Builds the theme rows once, all unselected, and leaves it to `refresh` to mark the one that
 * matches the settings. A click passes through `choose` to the settings and moves no mark itself,
 * so the marks show the stored mode, not the last click.
 */
#include "pages/settings/display_menu.h"

#include "utils/settings/settings.h"
#include "widgets/general/menu/settings_menu_row.h"
#include "widgets/view/provider.h"

#include <QVBoxLayout>

DisplayMenu::DisplayMenu(QWidget *parent) : WatchingWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    column->addWidget(SettingsMenuRow::title(QStringLiteral("Theme")));
    const std::pair<ThemeMode, const char *> choices[] = {
        {ThemeMode::system, "System"}, {ThemeMode::light, "Light"}, {ThemeMode::dark, "Dark"}};
    for (const auto &[mode, label] : choices) {
        QWidget *row = SettingsMenuRow::radioRow(QLatin1String(label), false,
                                                 [this, mode = mode] { choose(mode); });
        row->setObjectName(QLatin1String(label));
        row->setMinimumHeight(radioRowHeight);
        column->addWidget(row);
        m_radios.append({mode, row});
    }
    column->addSpacing(sectionGap);
    column->addWidget(SettingsMenuRow::system());
    column->addStretch(1);
}

QWidget *DisplayMenu::radioRow(ThemeMode mode) const
{
    for (const auto &[each, row] : m_radios) {
        if (each == mode)
            return row;
    }
    return nullptr;
}

void DisplayMenu::choose(ThemeMode mode)
{
    if (m_settings)
        m_settings->setThemeMode(mode);
}

void DisplayMenu::refresh()
{
    m_settings = Provider::of<Settings>(this);
    // Without settings "System" is marked, and `choose` has nothing to write to. With dark stored,
    // the loop below passes false, false, true, so selecting one row also clears the others.
    const ThemeMode current = m_settings ? m_settings->themeMode() : ThemeMode::system;
    for (const auto &[mode, row] : std::as_const(m_radios))
        SettingsMenuRow::setRadioSelected(row, mode == current);
}
