#include "pages/placeholder/not_built_page.h"
#include "pages/toolbox/log/example.h"
#include "pages/toolbox/log/log_table_model.h"
#include "pages/toolbox/log/log_table_view.h"
#include "pages/toolbox/tool_page.h"
#include "pages/toolbox/toolbox_page.h"
#include "support/process_state.h"
#include "support/raw_sqlite.h"
#include "support/recording_navigator.h"
#include "support/screen_capture.h"
#include "support/session_fixture.h"
#include "support/temp_database.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/menu/right_menu.h"
#include "widgets/theme_manager.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QScrollBar>
#include <QTest>

#include "test_registry.h"

using toolbox::log::Example;

namespace {

constexpr QSize toolboxScreenSize(1000, 640);

// A log as a developer finds it: service calls, their answers, state changes, a failure with
// its error, marks, rows of every source, values small and large.
void fillScreenLog(const QString &path)
{
    RawSqlite raw(path);
    raw.exec(QStringLiteral(
        "INSERT INTO log (ts, type, source, value, data, error) VALUES "
        "(1765791000, 'state', 3, NULL, '{\"last\":\"paused\",\"state\":\"resumed\"}', NULL),"
        "(1765791004, 'corvane_send', 3, 412, '{\"func\":\"calendar.events.get2\"}', NULL),"
        "(1765791005, 'corvane_result', 3, 1234, '{\"func\":\"calendar.events.get2\"}', NULL),"
        "(1765791010, 'mark', 3, NULL, NULL, NULL),"
        "(1765791020, 'backgroundLog', 1, 3, '{\"task\":\"alarm\"}', NULL),"
        "(1765791031, 'corvane_send', 3, 1587, '{\"func\":\"chat.posts.get\"}', "
        "'{\"err\":\"Bad gateway\",\"status\":502}'),"
        "(1765791042, 'backgroundLog', 2, 18, '{\"task\":\"notifications\"}', NULL),"
        "(1765791043, 'cleanLogReport', 0, 27, '{\"table\":\"log\",\"took\":\"4ms\"}', NULL),"
        "(1765791050, 'state', 3, NULL, '{\"last\":\"resumed\"}', NULL),"
        "(1765791061, 'corvane_send', 3, 98765, '{\"func\":\"persona.lookup\"}', NULL),"
        "(1765791070, 'mark', 3, NULL, NULL, NULL)"));
}

template <typename Page>
void captureToolboxPage(Page &page, const QString &screen, bool dark,
                        QSize size = toolboxScreenSize)
{
    ThemeManager::instance().addWindow(&page);
    page.resize(size);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(!ScreenCapture::save(page, screen, dark).isEmpty());
}

} // namespace

// Pictures of the toolbox for a person to look at, light and dark: the list, a tool not built
// yet, an unknown tool, and the log table with its drawer and its row dialog.
class TestToolboxScreens : public QObject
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
        // The text size of the whole application (ProcessState::reset puts it back).
        MediaQuery::root().setTextScaleFactor(textScale);
        const QString suffix = textScale == 1 ? QString() : QStringLiteral("_text150");
        Provider::provideRoot(&themes.settings());
        auto navigator = RecordingNavigator::install();
        // The pages stand above the services page, so their back arrows show.
        navigator->pushed.append(ServicesRoute());
        Example::setPickUpInterval(std::chrono::hours(1));

        {
            ToolboxPage page;
            captureToolboxPage(page, QStringLiteral("toolbox_list") + suffix, dark,
                               QSize(800, 900));
        }
        {
            NotBuiltPage page(QStringLiteral("Delay specific Corvane Commands"));
            captureToolboxPage(page, QStringLiteral("toolbox_not_built") + suffix, dark);
        }
        {
            ToolPage page(QStringLiteral("nope"));
            captureToolboxPage(page, QStringLiteral("toolbox_not_found") + suffix, dark);
        }

        TempDatabase temp;
        fillScreenLog(temp.path());
        {
            Example page(&temp.db());
            ThemeManager::instance().addWindow(&page);
            page.resize(toolboxScreenSize);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            QTRY_VERIFY(page.model()->isHeld() && !page.isLoading());
            QVERIFY(
                !ScreenCapture::save(page, QStringLiteral("log_table") + suffix, dark).isEmpty());

            page.openDrawer();
            QTRY_VERIFY(page.drawer() && !page.drawer()->views().isEmpty());
            QVERIFY(!ScreenCapture::save(page, QStringLiteral("log_table_drawer") + suffix, dark)
                         .isEmpty());
            page.closeDrawer();

            page.showRow(5);
            QTRY_VERIFY(DialogHost::of(&page)->topDialog());
            QVERIFY(!ScreenCapture::save(page, QStringLiteral("log_table_dialog") + suffix, dark)
                         .isEmpty());
        }
        {
            // Narrower than the table: it keeps its width and scrolls sideways.
            Example page(&temp.db());
            ThemeManager::instance().addWindow(&page);
            page.resize(520, 640);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            QTRY_VERIFY(page.model()->isHeld() && !page.isLoading());
            QVERIFY(page.table()->horizontalScrollBar()->maximum() > 0);
            QVERIFY(!ScreenCapture::save(page, QStringLiteral("log_table_narrow") + suffix, dark)
                         .isEmpty());
        }
    }
};

CORVANE_TEST_MAIN(TestToolboxScreens)

#include "tst_toolbox_screens.moc"
