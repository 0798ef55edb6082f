#include "router/app_pages.h"

#include "pages/login/login_page.h"
#include "pages/placeholder/placeholder_page.h"
#include "pages/services/services_page.h"
#include "pages/settings/setting_page.h"
#include "pages/settings/settings_page.h"
#include "pages/sign_out/sign_out_page.h"

namespace {

template <typename Page> AppPages::PageBuilder appPage()
{
    return [](const Route &) -> QWidget * { return new Page; };
}

} // namespace

QHash<QString, AppPages::PageBuilder> AppPages::pageMap()
{
    return {
        // The services page draws the current section's page below its bars.
        {QStringLiteral("ServicesRoute"), appPage<ServicesPage>()},
        {QStringLiteral("LoginRoute"), appPage<LoginPage>()},
        {QStringLiteral("SignOutRoute"), appPage<SignOutPage>()},
        {QStringLiteral("SettingsRoute"), appPage<SettingsPage>()},
        // The settings page of the route's last segment, or "Cannot find page ...".
        {QStringLiteral("SettingsPageRoute"),
         [](const Route &route) -> QWidget * {
             return new SettingPage(route.params.value(QStringLiteral("page")));
         }},
        // The section routes only choose the section; their pages are what the services page
        // shows for them.
        {QStringLiteral("Dashboard"), appPage<DashboardPage>()},
        {QStringLiteral("Files"), appPage<FilesPage>()},
        {QStringLiteral("Scratchpad"), appPage<ScratchpadPage>()},
        {QStringLiteral("Search"), appPage<SearchPage>()},
        {QStringLiteral("Compliance"), appPage<CompliancePage>()},
        {QStringLiteral("Share"), appPage<SharePage>()},
        {QStringLiteral("Contacts"), appPage<ContactsPage>()},
        {QStringLiteral("Tasks"), appPage<TasksPage>()},
        {QStringLiteral("Private"), appPage<PrivatePage>()},
        {QStringLiteral("Reports"), appPage<ReportsPage>()},
        {QStringLiteral("Wikis"), appPage<WikiPage>()},
        {QStringLiteral("Forms"), appPage<FormsPage>()},
    };
}
