/*
 * Rebuilds the tool registry from nothing by clearing it and calling the init function of each
 * tool module in turn. The toolbox page runs it at every opening, the page for a single tool only
 * when the registry is still empty. A new tool needs its header included here and one call, placed
 * where its row should stand in the list.
 */
#include "pages/toolbox/toolbox_index.h"

#include "pages/toolbox/android_alarm/example_page.h"
#include "pages/toolbox/audio/audio_example.h"
#include "pages/toolbox/cookies/example_page.h"
#include "pages/toolbox/daily/example.h"
#include "pages/toolbox/database_viewer/database_viewer.h"
#include "pages/toolbox/date_time/widgets_example.h"
#include "pages/toolbox/debug_tools/example_page.h"
#include "pages/toolbox/figma/figma_page.h"
#include "pages/toolbox/info/example.h"
#include "pages/toolbox/internal_debug/example_page.h"
#include "pages/toolbox/key_values/example_page.h"
#include "pages/toolbox/log/example.h"
#include "pages/toolbox/login_test/login_page.h"
#include "pages/toolbox/notifications/notification_example.h"
#include "pages/toolbox/page_view/example_page.h"
#include "pages/toolbox/parts/example_page.h"
#include "pages/toolbox/richtext/example.h"
#include "pages/toolbox/scroll/example_page.h"
#include "pages/toolbox/session/example_page.h"
#include "pages/toolbox/svg/example.h"
#include "pages/toolbox/svg_feature_test/example.h"
#include "pages/toolbox/test_crash/example.h"
#include "pages/toolbox/test_store_update/example_page.h"
#include "pages/toolbox/text_editor/example_page.h"
#include "pages/toolbox/thrumlet/example_page.h"
#include "pages/toolbox/timers/example_page.h"
#include "pages/toolbox/upload/example_page.h"
#include "pages/toolbox/upload_database/example_page.h"
#include "pages/toolbox/widgets/widgets_example.h"
#include "pages/toolbox/work/example_page.h"

namespace ToolboxIndex {

// Callers read the registry as soon as this returns: ToolPage looks up its route and ToolboxPage
// lists the tools. Registration therefore has to be finished by then and cannot be put off to a
// later turn of the event loop.
void init()
{
    // Comes first, since a second call would otherwise add the tools on top of the earlier set. An
    // entry may outlive this: a ToolboxPage holds shared pointers to the entries it shows.
    ToolboxData::clear();
    toolbox::upload::init();
    toolbox::text_editor::init();
    toolbox::thrumlet::init();
    toolbox::log::init();
    toolbox::internal_debug::init();
    toolbox::svg_feature_test::init();
    toolbox::audio::init();
    toolbox::widgets::init();
    toolbox::cookies::init();
    toolbox::parts::init();
    toolbox::test_crash::init();
    toolbox::session::init();
    toolbox::richtext::init();
    toolbox::svg::init();
    toolbox::daily::init();
    toolbox::figma::init();
    toolbox::work::init();
    toolbox::test_store_update::init();
    toolbox::notifications::init();
    toolbox::date_time::init();
    // Background alarms exist only on Android: listed there only, reachable everywhere.
    toolbox::android_alarm::init();
    // Reachable by its route only; the list never offers it.
    toolbox::database_viewer::init();
    toolbox::info::init();
    toolbox::key_values::init();
    toolbox::timers::init();
    toolbox::upload_database::init();
    toolbox::page_view::init();
    toolbox::scroll::init();
    toolbox::debug_tools::init();
    toolbox::login_test::init();
}

} // namespace ToolboxIndex
