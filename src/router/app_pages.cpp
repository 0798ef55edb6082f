#include "router/app_pages.h"

#include "pages/calendar_event/calendar_event_page.h"
#include "pages/calendar_event/invites_page.h"
#include "pages/chat/chat_channel_page.h"
#include "pages/chat/event_chat_page.h"
#include "pages/login/login_page.h"
#include "pages/placeholder/not_built_page.h"
#include "pages/placeholder/placeholder_page.h"
#include "pages/services/services_page.h"
#include "pages/settings/setting_page.h"
#include "pages/settings/settings_page.h"
#include "pages/sign_out/sign_out_page.h"
#include "pages/toolbox/tool_page.h"
#include "pages/toolbox/toolbox_page.h"

namespace {

template <typename Page> AppPages::PageBuilder appPage()
{
    return [](const Route &) -> QWidget * { return new Page; };
}

// A page built from its route's argument record; an absent value is an empty text.
template <typename Args> QString routeArg(const Route &route, std::optional<QString> Args::*field)
{
    if (const auto *args = std::get_if<Args>(&route.args))
        return (args->*field).value_or(QString());
    return {};
}

} // namespace

QWidget *AppPages::notBuiltPage(const Route &route)
{
    return new NotBuiltPage(route.name);
}

QHash<QString, AppPages::PageBuilder> AppPages::pageMap()
{
    return {
        // The services page draws the current section's page below its bars.
        {QStringLiteral("ServicesRoute"), appPage<ServicesPage>()},
        {QStringLiteral("LoginRoute"), appPage<LoginPage>()},
        {QStringLiteral("SignOutRoute"), appPage<SignOutPage>()},
        {QStringLiteral("ChatChannelRoute"),
         [](const Route &route) -> QWidget * {
             return new ChatChannelPage(routeArg(route, &ChatChannelRouteArgs::id),
                                        routeArg(route, &ChatChannelRouteArgs::uid));
         }},
        {QStringLiteral("EventChatRoute"),
         [](const Route &route) -> QWidget * {
             return new EventChatPage(routeArg(route, &EventChatRouteArgs::id));
         }},
        {QStringLiteral("SettingsRoute"), appPage<SettingsPage>()},
        // The settings page of the route's last segment, or "Cannot find page ...".
        {QStringLiteral("SettingsPageRoute"),
         [](const Route &route) -> QWidget * {
             return new SettingPage(route.params.value(QStringLiteral("page")));
         }},
        {QStringLiteral("ToolboxRoute"), appPage<ToolboxPage>()},
        // The tool of the route's last segment, or "Cannot find page ...".
        {QStringLiteral("ToolboxPageRoute"),
         [](const Route &route) -> QWidget * {
             return new ToolPage(route.params.value(QStringLiteral("page")));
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
        {QStringLiteral("EventPage"),
         [](const Route &route) -> QWidget * {
             return new CalendarEventPage(route.params.value(QStringLiteral("id")));
         }},
        {QStringLiteral("InvitesPages"), appPage<InvitesPage>()},
    };
}
