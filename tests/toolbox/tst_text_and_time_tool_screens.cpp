#include "framework/route.h"
#include "pages/toolbox/daily/example.h"
#include "pages/toolbox/date_time/widgets_example.h"
#include "pages/toolbox/parts/example_page.h"
#include "pages/toolbox/richtext/example.h"
#include "pages/toolbox/text_editor/example_page.h"
#include "support/accessible_tree.h"
#include "support/process_state.h"
#include "support/recording_navigator.h"
#include "support/screen_capture.h"
#include "support/session_fixture.h"
#include "support/theme_fixture.h"
#include "widgets/calendar/time_view/time_view.h"
#include "widgets/controllers/chat_input_controller.h"
#include "widgets/general/chat/chat_input.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/links/site.h"
#include "widgets/theme_manager.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/rich_text_document.h"
#include "widgets/view/view_clock.h"

#include <QTest>

#include "test_registry.h"

namespace {

constexpr QSize toolScreenSize(720, 600);
const QDateTime toolScreenNow(QDate(2026, 12, 15), QTime(10, 30, 20));

// `ready` says when the page has built what it shows.
void captureTool(QWidget &page, const QString &screen, bool dark,
                 const std::function<bool()> &ready = {})
{
    ThemeManager::instance().addWindow(&page);
    page.resize(toolScreenSize);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    if (ready)
        QTRY_VERIFY(ready());
    QTest::qWait(10);
    QVERIFY(!ScreenCapture::save(page, screen, dark).isEmpty());
    QCOMPARE(AccessibleTree::unnamedControls(&page).join(QStringLiteral("; ")), QString());
}

} // namespace

// Pictures of the date-time, daily view, text editor, rich-text and frosted-pane tools for a
// person to look at, light and dark and with text at 1.5.
class TestTextAndTimeToolScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void screens_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("textScale");
        QTest::newRow("light") << false << 1.0;
        QTest::newRow("dark") << true << 1.0;
        QTest::newRow("light, text at 1.5") << false << 1.5;
        QTest::newRow("dark, text at 1.5") << true << 1.5;
    }
    void screens()
    {
        QFETCH(bool, dark);
        QFETCH(double, textScale);
        ThemeFixture themes;
        themes.setDark(dark);
        MediaQuery::root().setTextScaleFactor(textScale);
        const QString suffix = textScale == 1 ? QString() : QStringLiteral("_text150");
        Provider::provideRoot(&themes.settings());
        auto navigator = RecordingNavigator::install();
        navigator->pushed.append(ServicesRoute());
        ViewClock::Override clock(toolScreenNow);
        // The map and conference links show their sites' pictures.
        Site::initSites();

        {
            toolbox::date_time::WidgetsExample page;
            captureTool(page, "tool_date_time" + suffix, dark);
        }
        {
            toolbox::daily::Example page;
            // A screen of day tiles.
            captureTool(page, "tool_daily_view" + suffix, dark, [&page] {
                const auto *grid = page.findChild<TimeView *>();
                if (!grid || grid->pager()->pageWidgets().size() < 7)
                    return false;
                const QWidget *tile = grid->pager()->pageWidgets().first();
                return tile->width() * 7 >= grid->pager()->width() - 7;
            });
        }
        {
            toolbox::text_editor::ExamplePage page;
            captureTool(page, "tool_text_editor" + suffix, dark);
            RichTextDocument::insertText(*page.chatInputController()->document(), 0,
                                         QStringLiteral("Plans for <Monday>\nand a block: "));
            const int end = RichTextDocument::length(*page.chatInputController()->document());
            page.chatInputController()->setSelection(end, end);
            page.addProgress();
            page.chatInputController()->insertLink(QStringLiteral("Testing"));
            page.toolbarSwitch()->activate();
            QTRY_VERIFY(page.showToolbar());
            captureTool(page, "tool_text_editor_filled" + suffix, dark);
        }
        {
            toolbox::richtext::Example page;
            captureTool(page, "tool_rich_text" + suffix, dark);
        }
        {
            toolbox::parts::ExamplePage page;
            captureTool(page, "tool_parts" + suffix, dark);
        }
    }
};

CORVANE_TEST_MAIN(TestTextAndTimeToolScreens)
#include "tst_text_and_time_tool_screens.moc"
