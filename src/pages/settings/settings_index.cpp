#include "pages/settings/settings_index.h"

#include "pages/settings/dev_tools.h"
#include "pages/settings/display_page.h"
#include "pages/settings/preference_page.h"
#include "pages/settings/problems.h"
#include "pages/settings/profile_page.h"
#include "pages/settings/scale_page.h"
#include "pages/settings/setting_data.h"
#include "pages/settings/version_example.h"
#include "utils/service_config.h"

namespace SettingsIndex {

void init()
{
    SettingData::clear();
    ProfilePage::init();
    PreferencePage::init();
    DisplayPage::init();
    Problems::init();
    ScalePage::init();
    DevTools::init();
    PrivacyPolicy::init();
    VersionExample::init();
}

} // namespace SettingsIndex

namespace PrivacyPolicy {

QString address()
{
    // The web host as configured, with its port when it names one (a local stand-in).
    return QStringLiteral("https://") + ServiceConfig::webUrl().authority() +
           QStringLiteral("/vwiki.cgi?mode=previewSynd&uuid=ZP3MX8WRKE5JB2NRC7WYU4HDLS6F");
}

void init()
{
    SettingData::create(QStringLiteral("Privacy Policy"), {.route = address()});
}

} // namespace PrivacyPolicy
