/*
 * Fills an empty registry before the lookup, which could find nothing otherwise, and passes an
 * empty builder without an entry.
 */
#include "pages/settings/setting_page.h"

#include "pages/settings/setting_data.h"
#include "pages/settings/settings_index.h"

SettingPage::SettingPage(const QString &page, QWidget *parent) : RegisteredPageHost(page, parent)
{
    if (SettingData::isEmpty())
        SettingsIndex::init();
    const auto entry = SettingData::find(page);
    showPage(entry ? entry->getBuilder(this) : Builder());
}
