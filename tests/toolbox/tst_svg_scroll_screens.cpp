// Pictures of the icon list, the SVG feature test, the scroll demo and the page view for a
// person to look at, light and dark and with text at 1.5.

#include "pages/toolbox/page_view/example_page.h"
#include "pages/toolbox/scroll/example_page.h"
#include "pages/toolbox/svg/example.h"
#include "pages/toolbox/svg_feature_test/example.h"
#include "support/accessible_tree.h"
#include "support/process_state.h"
#include "support/screen_capture.h"
#include "support/session_fixture.h"
#include "support/theme_fixture.h"
#include "widgets/dialogs/message_bar.h"
#include "widgets/general/chooser/chooser_pager.h"
#include "widgets/general/scroll/lazy_row_list.h"
#include "widgets/general/scroll/more_list_view.h"
#include "widgets/theme_manager.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QTabBar>
#include <QTest>

#include "test_registry.h"

namespace {

constexpr QSize demoScreenSize(820, 640);

void showDemoPage(QWidget &page, QSize size = demoScreenSize)
{
    ThemeManager::instance().addWindow(&page);
    page.resize(size);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
}

void captureDemoPage(QWidget &page, const QString &screen, bool dark)
{
    QVERIFY(!ScreenCapture::save(page, screen, dark).isEmpty());
    QCOMPARE(AccessibleTree::unnamedControls(&page).join(QStringLiteral("; ")), QString());
}

} // namespace

class TestSvgScrollScreens : public QObject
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
        ViewClock::Override clock(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));

        {
            toolbox::svg::Example page;
            showDemoPage(page);
            captureDemoPage(page, "tool_svgs" + suffix, dark);
            page.list()->scrollToRow(page.list()->count() - 1);
            captureDemoPage(page, "tool_svgs_end" + suffix, dark);
        }
        {
            toolbox::svg_feature_test::Example page;
            showDemoPage(page, QSize(820, 980));
            captureDemoPage(page, "tool_svg_feature_test" + suffix, dark);
        }
        {
            toolbox::scroll::ExamplePage page;
            showDemoPage(page);
            captureDemoPage(page, "tool_scroll_demo" + suffix, dark);
            Q_EMIT page.list()->moreRequested(MoreRequested{false});
            QTRY_VERIFY(MessageBar::of(&page));
            QTest::qWait(400);
            captureDemoPage(page, "tool_scroll_demo_more" + suffix, dark);
            page.tabBar()->setCurrentIndex(1);
            page.pager()->dragBy(-page.pager()->height() * 0.3);
            captureDemoPage(page, "tool_scroll_demo_pages" + suffix, dark);
        }
        {
            toolbox::page_view::ExamplePage page;
            showDemoPage(page);
            page.pager()->dragBy(page.pager()->width() * 0.25);
            captureDemoPage(page, "tool_page_view" + suffix, dark);
        }
    }
};

CORVANE_TEST_MAIN(TestSvgScrollScreens)
#include "tst_svg_scroll_screens.moc"
