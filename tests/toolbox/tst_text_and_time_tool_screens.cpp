/*
 * Builds the toolbox tool pages one after another and hands each to a single ScreenLook, which
 * captures it at 720 by 600 under a given name. The test is driven by data: ScreenLook supplies
 * the rows, and screens runs once for each of them. Each page lives in a block of its own, so it
 * is destroyed before the next one is built. The text editor is captured twice, as it opens and
 * again once it holds text, a progress block and a link and shows its toolbar.
 */
#include "pages/toolbox/daily/example.h"
#include "pages/toolbox/date_time/widgets_example.h"
#include "pages/toolbox/parts/example_page.h"
#include "pages/toolbox/richtext/example.h"
#include "pages/toolbox/text_editor/example_page.h"
#include "support/process_state.h"
#include "support/screen_look.h"
#include "support/session_fixture.h"
#include "widgets/controllers/chat_input_controller.h"
#include "widgets/general/chat/chat_input.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/links/site.h"
#include "widgets/view/rich_text_document.h"

#include <QTest>

#include "test_registry.h"

namespace {

constexpr QSize toolScreenSize(720, 600);

} // namespace

// Pictures of the date-time, daily view, text editor, rich-text and frosted-pane tools for a
// person to look at, light and dark and with text at 1.5.
class TestTextAndTimeToolScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void screens_data() { ScreenLook::addRows(); }
    void screens()
    {
        ScreenLook look;
        // Pages that print the time would differ from run to run without a set moment. It is set
        // before the pages are built because the date-time page keeps the moment at which it was
        // opened.
        look.setNow(QDateTime(QDate(2026, 12, 15), QTime(10, 30, 20)));
        // The map and conference links show their sites' pictures.
        Site::initSites();

        {
            toolbox::date_time::WidgetsExample page;
            look.capture(page, "tool_date_time", toolScreenSize);
        }
        {
            toolbox::daily::Example page;
            look.capture(page, "tool_daily_view", toolScreenSize);
        }
        {
            toolbox::text_editor::ExamplePage page;
            look.capture(page, "tool_text_editor", toolScreenSize);
            RichTextDocument::insertText(*page.chatInputController()->document(), 0,
                                         QStringLiteral("Plans for <Monday>\nand a block: "));
            const int end = RichTextDocument::length(*page.chatInputController()->document());
            // Equal start and end make a plain cursor, so the block and the link are added without
            // replacing the text.
            page.chatInputController()->setSelection(end, end);
            page.addProgress();
            page.chatInputController()->insertLink(QStringLiteral("Testing"));
            page.toolbarSwitch()->activate();
            // The toolbar has to be showing before the second picture is taken.
            QTRY_VERIFY(page.showToolbar());
            look.capture(page, "tool_text_editor_filled", toolScreenSize);
        }
        {
            toolbox::richtext::Example page;
            look.capture(page, "tool_rich_text", toolScreenSize);
        }
        {
            toolbox::parts::ExamplePage page;
            look.capture(page, "tool_parts", toolScreenSize);
        }
    }
};

// The class with Q_OBJECT stands in a .cpp file, so its moc output is included below, after the
// full class.
CORVANE_TEST_MAIN(TestTextAndTimeToolScreens)
#include "tst_text_and_time_tool_screens.moc"
