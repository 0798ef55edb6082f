// Pictures of the icon list, the SVG feature test, the scroll demo and the page view for a
// person to look at, light and dark and with text at 1.5.

#include "pages/toolbox/page_view/example_page.h"
#include "pages/toolbox/scroll/example_page.h"
#include "pages/toolbox/svg/example.h"
#include "pages/toolbox/svg_feature_test/example.h"
#include "support/process_state.h"
#include "support/screen_look.h"
#include "support/session_fixture.h"
#include "widgets/dialogs/message_bar.h"
#include "widgets/general/chooser/chooser_pager.h"
#include "widgets/general/scroll/lazy_row_list.h"
#include "widgets/general/scroll/more_list_view.h"

#include <QTabBar>
#include <QTest>

#include "test_registry.h"

namespace {

// Shared by three of the four pages; the feature test asks for a taller 820 by 980 instead.
constexpr QSize demoScreenSize(820, 640);

} // namespace

// Each page lives in a block of its own, so it is destroyed before the next one is built. The
// pictures are not compared with anything here; the one check is that the message bar appears.
class TestSvgScrollScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Qt Test runs this after every data row, so state set for one look does not reach the next.
    void cleanup() { ProcessState::reset(); }

    void screens_data() { ScreenLook::addRows(); }
    void screens()
    {
        ScreenLook look;
        look.setNow(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));

        {
            toolbox::svg::Example page;
            look.capture(page, "tool_svgs", demoScreenSize);
            // Rows count from 0: with 328 icons the last is row 327.
            page.list()->scrollToRow(page.list()->count() - 1);
            look.capture(page, "tool_svgs_end");
        }
        {
            toolbox::svg_feature_test::Example page;
            look.capture(page, "tool_svg_feature_test", QSize(820, 980));
        }
        {
            toolbox::scroll::ExamplePage page;
            look.capture(page, "tool_scroll_demo", demoScreenSize);
            // Emitted on the list's behalf, so the page's handler runs without any scrolling.
            Q_EMIT page.list()->moreRequested(MoreRequested{false});
            // Polls while events run; if no bar comes, the function returns and this row's
            // remaining pictures are not taken.
            QTRY_VERIFY(MessageBar::of(&page));
            QTest::qWait(400);
            look.capture(page, "tool_scroll_demo_more");
            page.tabBar()->setCurrentIndex(1);
            // A share of the pager's height: 500 pixels would give a drag of -150.
            page.pager()->dragBy(-page.pager()->height() * 0.3);
            look.capture(page, "tool_scroll_demo_pages");
        }
        {
            toolbox::page_view::ExamplePage page;
            // Shown at its size before the drag, whose distance is taken from the pager's width.
            ScreenLook::show(page, demoScreenSize);
            page.pager()->dragBy(page.pager()->width() * 0.25);
            look.capture(page, "tool_page_view");
        }
    }
};

CORVANE_TEST_MAIN(TestSvgScrollScreens)
#include "tst_svg_scroll_screens.moc"
