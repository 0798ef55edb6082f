#include "database/data_value.h"
#include "database/database.h"
#include "framework/completer.h"
#include "pages/login/phase_switcher.h"
#include "pages/toolbox/cookies/example_page.h"
#include "pages/toolbox/database_viewer/database_viewer.h"
#include "pages/toolbox/debug_tools/example_page.h"
#include "pages/toolbox/info/example.h"
#include "pages/toolbox/internal_debug/example_page.h"
#include "pages/toolbox/key_values/example_page.h"
#include "pages/toolbox/login_test/login_page.h"
#include "pages/toolbox/session/example_page.h"
#include "pages/toolbox/thrumlet/example_page.h"
#include "pages/toolbox/upload/example_page.h"
#include "pages/toolbox/upload_database/example_page.h"
#include "support/accessible_tree.h"
#include "support/fake_file_picker.h"
#include "support/process_state.h"
#include "support/raw_sqlite.h"
#include "support/recording_navigator.h"
#include "support/screen_capture.h"
#include "support/session_fixture.h"
#include "support/temp_database.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "utils/app_assets.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/send_file.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/theme_manager.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "test_registry.h"

using namespace std::chrono_literals;

namespace {

constexpr QSize screenSize(900, 640);

// Shows `page`, writes its picture and checks that each of its controls can be named.
void capture(QWidget &page, const QString &screen, bool dark, QSize size = screenSize)
{
    ThemeManager::instance().addWindow(&page);
    page.resize(size);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QApplication::processEvents();
    QVERIFY(!ScreenCapture::save(page, screen, dark).isEmpty());
    QCOMPARE(AccessibleTree::unnamedControls(&page).join(QStringLiteral("; ")), QString());
}

} // namespace

// Pictures of the server and data tools for a person to look at, light and dark (the table
// browser in light only: it always is).
class TestServerToolScreens : public QObject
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

        SessionFixture f;
        // The pages stand above the services page, so their back arrows show.
        f.navigator->pushed.append(ServicesRoute());
        f.service.answerCommand("calendar.prefs.get", FakeReply::apiSuccess(Json::object()));
        f.service.answerCommand("persona.lookup", FakeReply::apiSuccess(Json::object()));
        Corvane &client = f.start();
        Provider::provideRoot<Corvane>(&client);

        {
            toolbox::thrumlet::ExamplePage page;
            page.enqueue("calendar.events.get");
            page.enqueue("unknown.get");
            capture(page, "tool_thrumlet" + suffix, dark);
        }
        {
            toolbox::internal_debug::ExamplePage page;
            page.loadFiles(AppAssets::manifestKeys());
            capture(page, "tool_internal_debug_list" + suffix, dark);
            page.choose(page.files().front());
            page.processContent();
            capture(page, "tool_internal_debug_processed" + suffix, dark);
        }
        {
            try {
                await(client.send("calendar.prefs.get"));
                await(client.send("persona.lookup"));
            } catch (...) {
            }
            client.transport().setCommandInfo(
                "persona.lookup",
                client.transport().getCommandInfo("persona.lookup").copyWith(30s));
            toolbox::debug_tools::ExamplePage page(&client);
            capture(page, "tool_command_delays" + suffix, dark);
        }
        {
            toolbox::session::ExamplePage page;
            capture(page, "tool_session" + suffix, dark);
            // Nobody is signed in: the logout fails and the status stays.
            page.killSession();
            QTRY_VERIFY(!page.killButton()->isEnabled());
            capture(page, "tool_session_sending" + suffix, dark);
        }
        {
            toolbox::login_test::LoginPage page(1ms);
            QTRY_COMPARE(page.state(), toolbox::login_test::LoginState::login);
            QTRY_VERIFY(!page.phases()->isAnimating());
            capture(page, "tool_login_test" + suffix, dark);
        }
        {
            toolbox::upload_database::ExamplePage page;
            capture(page, "tool_upload_database" + suffix, dark);
        }
        {
            // An upload a third of the way, which never ends.
            auto never = std::make_shared<Completer<SendFileResponse>>();
            toolbox::upload_database::ExamplePage page(
                [never](UploadProgress progress) -> QCoro::Task<SendFileResponse> {
                    progress(300, 900);
                    co_return co_await never->future();
                });
            startTask(page.upload());
            capture(page, "tool_upload_database_uploading" + suffix, dark);
            // Ends while the page (which holds the sender) stands.
            never->complete(SendFileResponse{200, {}});
            QTRY_COMPARE(page.state(), toolbox::upload_database::PageState::finished);
        }
        {
            toolbox::upload_database::ExamplePage page(
                [](UploadProgress) -> QCoro::Task<SendFileResponse> {
                    co_return {200, {}};
                });
            await(page.upload());
            capture(page, "tool_upload_database_finished" + suffix, dark);
        }
        {
            toolbox::upload::ExamplePage page;
            capture(page, "tool_upload_test" + suffix, dark);

            QTemporaryDir dir;
            const QString file = dir.filePath("meeting-notes.txt");
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QByteArray(64 * 1024, 'x'));
            out.close();
            auto picker = FakeFilePicker::install();
            picker->files = {file};
            picker->holdAnswers = true;
            f.service.answerPath("/uploader.cgi", FakeReply::neverAnswer());
            startTask(page.pickAndUpload());
            capture(page, "tool_upload_test_picking" + suffix, dark);
            picker->release();
            QTRY_COMPARE(page.uploads().size(), 1);
            capture(page, "tool_upload_test_uploading" + suffix, dark);
        }
        {
            toolbox::info::Example page;
            capture(page, "tool_info" + suffix, dark);
        }
        {
            toolbox::cookies::ExamplePage page;
            capture(page, "tool_cookies" + suffix, dark);
        }

        TempDatabase temp;
        {
            RawSqlite raw(temp.path());
            raw.exec(R"(INSERT INTO key_value (k, v) VALUES ('settings.theme', '"dark"'),)"
                     R"( ('calendar.filter', '{"type":"home","projects":[1,7],"memos":true}'),)"
                     R"( ('chat.drafts', '{"p-7":"See you at 10","p-9":""}'))");
            raw.exec("INSERT INTO log (ts, type, source, value, data) VALUES "
                     "(1765791004, 'corvane_send', 3, 412, '{\"func\":\"calendar.events.get2\"}'),"
                     "(1765791010, 'mark', 3, NULL, NULL),"
                     "(1765791031, 'corvane_send', 3, 1587, '{\"func\":\"chat.posts.get\"}')");
        }
        {
            toolbox::key_values::ExamplePage::opened().insert("calendar.filter");
            toolbox::key_values::ExamplePage page(&temp.db());
            QTRY_COMPARE(page.rows().size(), 3);
            QTRY_VERIFY(!page.phases()->isAnimating());
            capture(page, "tool_key_values" + suffix, dark);
        }
        if (!dark) {
            toolbox::database_viewer::DatabaseViewer page(temp.path());
            page.showTable("log");
            page.rowsView()->selectRow(0);
            capture(page, "tool_database_viewer" + suffix, dark, QSize(1000, 640));
        }
    }
};

CORVANE_TEST_MAIN(TestServerToolScreens)
#include "tst_server_tool_screens.moc"
