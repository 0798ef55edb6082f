/*
 * Builds a column of radio rows, one for each web view type, and keeps a list that pairs every
 * type with its row. A tap runs choose(), which writes to the settings and leaves the rows alone.
 * The selected mark comes from refresh(), which reads the value back, so the rows hold no choice
 * of their own.
 */
#include "pages/settings/preference_menu.h"

#include "utils/settings/settings.h"
#include "widgets/general/menu/settings_menu_row.h"
#include "widgets/view/provider.h"

#include <QVBoxLayout>

PreferenceMenu::PreferenceMenu(QWidget *parent) : WatchingWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    column->addWidget(SettingsMenuRow::title(QStringLiteral("External Web site")));
    const std::pair<CorvaneWebViewType, const char *> choices[] = {
        {CorvaneWebViewType::ask, "Ask"},
        {CorvaneWebViewType::web, "Web"},
        {CorvaneWebViewType::mobile, "Mobile"}};
    for (const auto &[type, label] : choices) {
        // Rows start unselected and get their mark in refresh(). The type is copied into the
        // lambda because the array it comes from is gone by the time of a tap.
        QWidget *row = SettingsMenuRow::radioRow(QLatin1String(label), false,
                                                 [this, type = type] { choose(type); });
        row->setObjectName(QLatin1String(label));
        row->setMinimumHeight(radioRowHeight);
        column->addWidget(row);
        m_radios.append({type, row});
    }
    column->addStretch(1);
}

// Gives null for a type that has no row.
QWidget *PreferenceMenu::radioRow(CorvaneWebViewType type) const
{
    for (const auto &[each, row] : m_radios) {
        if (each == type)
            return row;
    }
    return nullptr;
}

// Until refresh() has found the settings, or once they are destroyed, a tap is dropped.
void PreferenceMenu::choose(CorvaneWebViewType type)
{
    if (m_settings)
        m_settings->setCorvaneWebViewType(type);
}

void PreferenceMenu::refresh()
{
    m_settings = Provider::of<Settings>(this);
    const CorvaneWebViewType current =
        m_settings ? m_settings->corvaneWebViewType() : CorvaneWebViewType::ask;
    for (const auto &[type, row] : std::as_const(m_radios))
        SettingsMenuRow::setRadioSelected(row, type == current);
}
