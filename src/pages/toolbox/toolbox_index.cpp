#include "pages/toolbox/toolbox_index.h"

#include "pages/toolbox/cookies/example_page.h"
#include "pages/toolbox/database_viewer/database_viewer.h"
#include "pages/toolbox/debug_tools/example_page.h"
#include "pages/toolbox/info/example.h"
#include "pages/toolbox/internal_debug/example_page.h"
#include "pages/toolbox/key_values/example_page.h"
#include "pages/toolbox/log/example.h"
#include "pages/toolbox/login_test/login_page.h"
#include "pages/toolbox/registry/not_built_tool.h"
#include "pages/toolbox/session/example_page.h"
#include "pages/toolbox/thrumlet/example_page.h"
#include "pages/toolbox/upload/example_page.h"
#include "pages/toolbox/upload_database/example_page.h"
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
    toolbox::upload::init();
    NotBuiltTool::init(QStringLiteral("Text Editor Test"), given(QStringLiteral("texteditor")));
    toolbox::thrumlet::init();
    toolbox::log::init();
    toolbox::internal_debug::init();
    NotBuiltTool::init(QStringLiteral("SVG Feature Test"));
    NotBuiltTool::init(QStringLiteral("Audio"));
    NotBuiltTool::init(QStringLiteral("Widgets"), given(QStringLiteral("widgets")));
    toolbox::cookies::init();
    NotBuiltTool::init(QStringLiteral("Parts"), given(QStringLiteral("parts")));
    NotBuiltTool::init(QStringLiteral("Test Crash"));
    toolbox::session::init();
    NotBuiltTool::init(QStringLiteral("Rich Text"));
    NotBuiltTool::init(QStringLiteral("SVGs"));
    NotBuiltTool::init(QStringLiteral("Daily View Example"));
    NotBuiltTool::init(QStringLiteral("Figma"));
    NotBuiltTool::init(QStringLiteral("Work - Quick tests"), given(QStringLiteral("work")));
    NotBuiltTool::init(QStringLiteral("Test Store Update"));
    NotBuiltTool::init(QStringLiteral("Notifications"));
    NotBuiltTool::init(QStringLiteral("DateTime"));
    // Background alarms exist only on Android: listed there only, reachable everywhere.
    NotBuiltTool::init(QStringLiteral("Android Timed Background Task"),
                       {.shouldShow = [] { return Version::isAndroid; }});
    // Reachable by its route only; the list never offers it.
    toolbox::database_viewer::init();
    toolbox::info::init();
    toolbox::key_values::init();
    NotBuiltTool::init(QStringLiteral("Timers"));
    toolbox::upload_database::init();
    NotBuiltTool::init(QStringLiteral("Page View"));
    NotBuiltTool::init(QStringLiteral("Scroll Demo"));
    toolbox::debug_tools::init();
    toolbox::login_test::init();
}

} // namespace ToolboxIndex
