#include "pages/toolbox/toolbox_index.h"

#include "pages/toolbox/figma/figma_page.h"
#include "pages/toolbox/log/example.h"
#include "pages/toolbox/registry/not_built_tool.h"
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
    NotBuiltTool::init(QStringLiteral("Upload Test"), given(QStringLiteral("upload")));
    NotBuiltTool::init(QStringLiteral("Text Editor Test"), given(QStringLiteral("texteditor")));
    NotBuiltTool::init(QStringLiteral("Thrumlet"), given(QStringLiteral("thrumlet_test")));
    toolbox::log::init();
    NotBuiltTool::init(QStringLiteral("Internal Debug"), given(QStringLiteral("internal_debug")));
    NotBuiltTool::init(QStringLiteral("SVG Feature Test"));
    NotBuiltTool::init(QStringLiteral("Audio"));
    NotBuiltTool::init(QStringLiteral("Widgets"), given(QStringLiteral("widgets")));
    NotBuiltTool::init(QStringLiteral("Cookies"), given(QStringLiteral("cookie_test")));
    NotBuiltTool::init(QStringLiteral("Parts"), given(QStringLiteral("parts")));
    NotBuiltTool::init(QStringLiteral("Test Crash"));
    NotBuiltTool::init(QStringLiteral("Session"), given(QStringLiteral("session")));
    NotBuiltTool::init(QStringLiteral("Rich Text"));
    NotBuiltTool::init(QStringLiteral("SVGs"));
    NotBuiltTool::init(QStringLiteral("Daily View Example"));
    toolbox::figma::init();
    NotBuiltTool::init(QStringLiteral("Work - Quick tests"), given(QStringLiteral("work")));
    NotBuiltTool::init(QStringLiteral("Test Store Update"));
    NotBuiltTool::init(QStringLiteral("Notifications"));
    NotBuiltTool::init(QStringLiteral("DateTime"));
    // Background alarms exist only on Android: listed there only, reachable everywhere.
    NotBuiltTool::init(QStringLiteral("Android Timed Background Task"),
                       {.shouldShow = [] { return Version::isAndroid; }});
    // Reachable by its route only; the list never offers it.
    NotBuiltTool::init(QStringLiteral("Database Viewer"), {.hide = true});
    NotBuiltTool::init(QStringLiteral("Info"));
    NotBuiltTool::init(QStringLiteral("Key Values Display"), given(QStringLiteral("keyvalues")));
    NotBuiltTool::init(QStringLiteral("Timers"));
    NotBuiltTool::init(QStringLiteral("Upload Database"), given(QStringLiteral("upload-database")));
    NotBuiltTool::init(QStringLiteral("Page View"));
    NotBuiltTool::init(QStringLiteral("Scroll Demo"));
    NotBuiltTool::init(QStringLiteral("Delay specific Corvane Commands"),
                       given(QStringLiteral("debug_tools")));
    NotBuiltTool::init(QStringLiteral("Login Test"), given(QStringLiteral("login_test")));
}

} // namespace ToolboxIndex
