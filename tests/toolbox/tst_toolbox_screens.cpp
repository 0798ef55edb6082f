#include "pages/toolbox/log/example.h"
#include "pages/toolbox/log/log_table_model.h"
#include "pages/toolbox/log/log_table_view.h"
#include "pages/toolbox/tool_page.h"
#include "pages/toolbox/toolbox_page.h"
#include "support/process_state.h"
#include "support/raw_sqlite.h"
#include "support/screen_look.h"
#include "support/session_fixture.h"
#include "support/temp_database.h"
#include "support/test_await.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/menu/right_menu.h"

#include <QScrollBar>
#include <QTest>

#include "test_registry.h"

using toolbox::log::Example;

namespace {

constexpr QSize toolboxScreenSize(1000, 640);

// A log as a developer finds it: service calls, their answers, state changes, a failure with
// its error, marks, rows of every source, values small and large, a damaged row.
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
        "(1765791070, 'mark', 3, NULL, NULL, NULL),"
        // Written by another hand: shown marked, with what it holds.
        "(1765791075, 'backgroundLog', 3, NULL, '{\"task\":', NULL)"));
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

    void screens_data() { ScreenLook::addRows(); }
    void screens()
    {
        ScreenLook look;
        Example::setPickUpInterval(std::chrono::hours(1));

        {
            ToolboxPage page;
            look.capture(page, QStringLiteral("toolbox_list"), QSize(800, 900));
        }
        {
            ToolPage page(QStringLiteral("nope"));
            look.capture(page, QStringLiteral("toolbox_not_found"), toolboxScreenSize);
        }

        TempDatabase temp;
        fillScreenLog(temp.path());
        {
            Example page(&temp.db());
            ScreenLook::show(page, toolboxScreenSize);
            QTRY_VERIFY(page.model()->isHeld() && !page.isLoading());
            look.capture(page, QStringLiteral("log_table"));

            page.openDrawer();
            QTRY_VERIFY(page.drawer() && !page.drawer()->views().isEmpty());
            look.capture(page, QStringLiteral("log_table_drawer"));
            page.closeDrawer();

            page.showRow(6);
            QTRY_VERIFY(DialogHost::of(&page)->topDialog());
            look.capture(page, QStringLiteral("log_table_dialog"));
        }
        {
            // Narrower than the table: it keeps its width and scrolls sideways.
            Example page(&temp.db());
            ScreenLook::show(page, QSize(520, 640));
            QTRY_VERIFY(page.model()->isHeld() && !page.isLoading());
            QVERIFY(page.table()->horizontalScrollBar()->maximum() > 0);
            look.capture(page, QStringLiteral("log_table_narrow"));
        }
    }
};

CORVANE_TEST_MAIN(TestToolboxScreens)

#include "tst_toolbox_screens.moc"
