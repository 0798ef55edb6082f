#include "pages/toolbox/toolbox_index.h"

#include "pages/toolbox/log/example.h"
#include "pages/toolbox/registry/not_built_page.h"
#include "utils/version.h"

namespace {

ToolboxData::Options given(const QString &route)
{
    return {.route = route};
}

} // namespace

namespace ToolboxIndex {

void init()
{
    ToolboxData::clear();
    NotBuiltPage::init(QStringLiteral("Upload Test"), given(QStringLiteral("upload")));
    NotBuiltPage::init(QStringLiteral("Text Editor Test"), given(QStringLiteral("texteditor")));
    NotBuiltPage::init(QStringLiteral("Thrumlet"), given(QStringLiteral("thrumlet_test")));
    toolbox::log::init();
    NotBuiltPage::init(QStringLiteral("Internal Debug"), given(QStringLiteral("internal_debug")));
    NotBuiltPage::init(QStringLiteral("SVG Feature Test"));
    NotBuiltPage::init(QStringLiteral("Audio"));
    NotBuiltPage::init(QStringLiteral("Widgets"), given(QStringLiteral("widgets")));
    NotBuiltPage::init(QStringLiteral("Cookies"), given(QStringLiteral("cookie_test")));
    NotBuiltPage::init(QStringLiteral("Parts"), given(QStringLiteral("parts")));
    NotBuiltPage::init(QStringLiteral("Test Crash"));
    NotBuiltPage::init(QStringLiteral("Session"), given(QStringLiteral("session")));
    NotBuiltPage::init(QStringLiteral("Rich Text"));
    NotBuiltPage::init(QStringLiteral("SVGs"));
    NotBuiltPage::init(QStringLiteral("Daily View Example"));
    NotBuiltPage::init(QStringLiteral("Figma"));
    NotBuiltPage::init(QStringLiteral("Work - Quick tests"), given(QStringLiteral("work")));
    NotBuiltPage::init(QStringLiteral("Test Store Update"));
    NotBuiltPage::init(QStringLiteral("Notifications"));
    NotBuiltPage::init(QStringLiteral("DateTime"));
    // Background alarms exist only on Android: listed there only, reachable everywhere.
    NotBuiltPage::init(QStringLiteral("Android Timed Background Task"),
                       {.shouldShow = [] { return Version::isAndroid; }});
    // Reachable by its route only; the list never offers it.
    NotBuiltPage::init(QStringLiteral("Database Viewer"), {.hide = true});
    NotBuiltPage::init(QStringLiteral("Info"));
    NotBuiltPage::init(QStringLiteral("Key Values Display"), given(QStringLiteral("keyvalues")));
    NotBuiltPage::init(QStringLiteral("Timers"));
    NotBuiltPage::init(QStringLiteral("Upload Database"), given(QStringLiteral("upload-database")));
    NotBuiltPage::init(QStringLiteral("Page View"));
    NotBuiltPage::init(QStringLiteral("Scroll Demo"));
    NotBuiltPage::init(QStringLiteral("Delay specific Corvane Commands"),
                       given(QStringLiteral("debug_tools")));
    NotBuiltPage::init(QStringLiteral("Login Test"), given(QStringLiteral("login_test")));
}

} // namespace ToolboxIndex
