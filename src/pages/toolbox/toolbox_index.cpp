#include "pages/toolbox/toolbox_index.h"

#include "pages/toolbox/android_alarm/example_page.h"
#include "pages/toolbox/audio/audio_example.h"
#include "pages/toolbox/log/example.h"
#include "pages/toolbox/notifications/notification_example.h"
#include "pages/toolbox/registry/not_built_tool.h"
#include "pages/toolbox/test_crash/example.h"
#include "pages/toolbox/test_store_update/example_page.h"
#include "pages/toolbox/timers/example_page.h"
#include "pages/toolbox/work/example_page.h"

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
    toolbox::audio::init();
    NotBuiltTool::init(QStringLiteral("Widgets"), given(QStringLiteral("widgets")));
    NotBuiltTool::init(QStringLiteral("Cookies"), given(QStringLiteral("cookie_test")));
    NotBuiltTool::init(QStringLiteral("Parts"), given(QStringLiteral("parts")));
    toolbox::test_crash::init();
    NotBuiltTool::init(QStringLiteral("Session"), given(QStringLiteral("session")));
    NotBuiltTool::init(QStringLiteral("Rich Text"));
    NotBuiltTool::init(QStringLiteral("SVGs"));
    NotBuiltTool::init(QStringLiteral("Daily View Example"));
    NotBuiltTool::init(QStringLiteral("Figma"));
    toolbox::work::init();
    toolbox::test_store_update::init();
    toolbox::notifications::init();
    NotBuiltTool::init(QStringLiteral("DateTime"));
    // Background alarms exist only on Android: listed there only, reachable everywhere.
    toolbox::android_alarm::init();
    // Reachable by its route only; the list never offers it.
    NotBuiltTool::init(QStringLiteral("Database Viewer"), {.hide = true});
    NotBuiltTool::init(QStringLiteral("Info"));
    NotBuiltTool::init(QStringLiteral("Key Values Display"), given(QStringLiteral("keyvalues")));
    toolbox::timers::init();
    NotBuiltTool::init(QStringLiteral("Upload Database"), given(QStringLiteral("upload-database")));
    NotBuiltTool::init(QStringLiteral("Page View"));
    NotBuiltTool::init(QStringLiteral("Scroll Demo"));
    NotBuiltTool::init(QStringLiteral("Delay specific Corvane Commands"),
                       given(QStringLiteral("debug_tools")));
    NotBuiltTool::init(QStringLiteral("Login Test"), given(QStringLiteral("login_test")));
}

} // namespace ToolboxIndex
