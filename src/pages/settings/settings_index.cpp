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
    // The web host as configured, in the scheme the client talks to it in (the service's
    // https; a local stand-in's plain http) and with its port when it names one.
    const QUrl web = ServiceConfig::webUrl();
    const QString scheme =
        web.scheme() == QLatin1String("http") ? web.scheme() : QStringLiteral("https");
    return scheme + QStringLiteral("://") + web.authority() +
           QStringLiteral("/vwiki.cgi?mode=previewSynd&uuid=ZP3MX8WRKE5JB2NRC7WYU4HDLS6F");
}

void init()
{
    SettingData::create(QStringLiteral("Privacy Policy"), {.route = address()});
}

} // namespace PrivacyPolicy
