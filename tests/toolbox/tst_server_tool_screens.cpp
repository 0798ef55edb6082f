/*
 * Puts server and data tool pages, one after another, into a chosen state and captures a picture
 * of each, with the whole run repeated for each row of looks. One session fixture with its fake
 * service and client serves all the pages, and nobody signs in to it. Each page lives in a block
 * of its own, so it is gone before the next one is built. Scripted answers, held futures and a
 * held file pick freeze states that would otherwise pass too quickly, and the checks only make
 * sure such a state is reached before its picture. The last two pages read a temporary database
 * filled with raw SQL just before them.
 */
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
#include "support/fake_file_picker.h"
#include "support/process_state.h"
#include "support/raw_sqlite.h"
#include "support/screen_look.h"
#include "support/session_fixture.h"
#include "support/temp_database.h"
#include "support/test_await.h"
#include "utils/app_assets.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/send_file.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/view/provider.h"

#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "test_registry.h"

using namespace std::chrono_literals;

namespace {

constexpr QSize screenSize(900, 640);

} // namespace

// Pictures of the server and data tools for a person to look at, light and dark (the table
// browser in light only: it always is).
class TestServerToolScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Qt Test runs this after each data row, so one look does not start with the process state
    // left by the one before.
    void cleanup() { ProcessState::reset(); }

    void screens_data() { ScreenLook::addRows(); }
    void screens()
    {
        ScreenLook look;

        SessionFixture f;
        // The pages stand above the services page, so their back arrows show.
        f.navigator->pushed.append(ServicesRoute());
        // These two answers are for the commands sent before the command delays picture.
        f.service.answerCommand("calendar.prefs.get", FakeReply::apiSuccess(Json::object()));
        f.service.answerCommand("persona.lookup", FakeReply::apiSuccess(Json::object()));
        Corvane &client = f.start();
        // The client is put at the root before the first page is made; only the command delays
        // page also gets it as a constructor argument.
        Provider::provideRoot<Corvane>(&client);

        {
            toolbox::thrumlet::ExamplePage page;
            // Queued but never sent, so the picture shows two waiting entries and the send button,
            // which is hidden while the queue is empty.
            page.enqueue("calendar.events.get");
            page.enqueue("unknown.get");
            look.capture(page, "tool_thrumlet", screenSize);
        }
        {
            toolbox::internal_debug::ExamplePage page;
            page.loadFiles(AppAssets::manifestKeys());
            look.capture(page, "tool_internal_debug_list", screenSize);
            page.choose(page.files().front());
            page.processContent();
            look.capture(page, "tool_internal_debug_processed", screenSize);
        }
        {
            // The delays page lists commands by first use, so these are sent to give it names to
            // show. Their results are not needed, and a failure must not end the row before the
            // remaining pictures.
            try {
                await(client.send("calendar.prefs.get"));
                await(client.send("persona.lookup"));
            } catch (...) {
            }
            // Copying the current info changes the delay and keeps the rest of the entry. It is
            // stored under the command's own name, so "Default" is left as it was.
            client.transport().setCommandInfo(
                "persona.lookup",
                client.transport().getCommandInfo("persona.lookup").copyWith(30s));
            toolbox::debug_tools::ExamplePage page(&client);
            look.capture(page, "tool_command_delays", screenSize);
        }
        {
            toolbox::session::ExamplePage page;
            look.capture(page, "tool_session", screenSize);
            // Nobody is signed in: the logout fails and the status stays.
            page.killSession();
            // The disabled button shows that the logout is under way; a picture taken earlier
            // could still show the idle page.
            QTRY_VERIFY(!page.killButton()->isEnabled());
            look.capture(page, "tool_session_sending", screenSize);
        }
        {
            toolbox::login_test::LoginPage page(1ms);
            QTRY_COMPARE(page.state(), toolbox::login_test::LoginState::login);
            // Reaching the login state is not enough, as the switch between phases may still be
            // moving and would blur the picture.
            QTRY_VERIFY(!page.phases()->isAnimating());
            look.capture(page, "tool_login_test", screenSize);
        }
        {
            toolbox::upload_database::ExamplePage page;
            look.capture(page, "tool_upload_database", screenSize);
        }
        {
            // An upload a third of the way, which never ends.
            auto never = std::make_shared<Completer<SendFileResponse>>();
            // The captured pointer lives in the lambda object, not in the coroutine's frame, so
            // the page holding that lambda must outlive the suspended upload.
            toolbox::upload_database::ExamplePage page(
                [never](UploadProgress progress) -> QCoro::Task<SendFileResponse> {
                    progress(300, 900);
                    co_return co_await never->future();
                });
            // Started without waiting: awaiting it here would hang, since the sender resumes only
            // when the completer is completed below.
            startTask(page.upload());
            look.capture(page, "tool_upload_database_uploading", screenSize);
            // Ends while the page (which holds the sender) stands.
            never->complete(SendFileResponse{200, {}});
            QTRY_COMPARE(page.state(), toolbox::upload_database::PageState::finished);
        }
        {
            toolbox::upload_database::ExamplePage page(
                [](UploadProgress) -> QCoro::Task<SendFileResponse> {
                    // Returns at once without reporting progress, so this upload can simply be
                    // awaited.
                    co_return {200, {}};
                });
            await(page.upload());
            look.capture(page, "tool_upload_database_finished", screenSize);
        }
        {
            toolbox::upload::ExamplePage page;
            look.capture(page, "tool_upload_test", screenSize);

            QTemporaryDir dir;
            const auto picker = FakeFilePicker::holdingFile(dir, "meeting-notes.txt", 64 * 1024);
            QVERIFY(picker);
            // Set before the pick is released, so that the upload it starts stays unfinished in
            // the list for the second picture.
            f.service.answerPath("/uploader.cgi", FakeReply::neverAnswer());
            startTask(page.pickAndUpload());
            look.capture(page, "tool_upload_test_picking", screenSize);
            // The pick stays open until this call, which is why the picking picture comes first.
            picker->release();
            QTRY_COMPARE(page.uploads().size(), 1);
            look.capture(page, "tool_upload_test_uploading", screenSize);
        }
        {
            toolbox::info::Example page;
            look.capture(page, "tool_info", screenSize);
        }
        {
            toolbox::cookies::ExamplePage page;
            look.capture(page, "tool_cookies", screenSize);
        }

        TempDatabase temp;
        {
            // The raw connection has its own block and is closed before the pages read the file.
            RawSqlite raw(temp.path());
            // The adjacent literals join into one statement with three rows, the count the key
            // values page is checked for below.
            raw.exec(R"(INSERT INTO key_value (k, v) VALUES ('settings.theme', '"dark"'),)"
                     R"( ('calendar.filter', '{"type":"home","projects":[1,7],"memos":true}'),)"
                     R"( ('chat.drafts', '{"p-7":"See you at 10","p-9":""}'))");
            // Three short rows, one with NULL in both value and data; a long one follows. Its text
            // comes from 15,000 zero bytes: hex makes 30,000 zeros of them, and replacing each of
            // the 15,000 "00" pairs with "ab" keeps that length.
            raw.exec("INSERT INTO log (ts, type, source, value, data) VALUES "
                     "(1765791004, 'corvane_send', 3, 412, '{\"func\":\"calendar.events.get2\"}'),"
                     "(1765791010, 'mark', 3, NULL, NULL),"
                     "(1765791031, 'corvane_send', 3, 1587, '{\"func\":\"chat.posts.get\"}')");
            // An answer of 30,000 characters: the cell and the detail show its start and length.
            raw.exec("INSERT INTO log (ts, type, source, value, data) VALUES (1765791040, "
                     "'corvane_send', 3, 30000, '{\"answer\":\"' || "
                     "replace(hex(zeroblob(15000)), '00', 'ab') || '\"}')");
        }
        {
            // The set of opened keys is static, so it can be filled before the page exists, and
            // the page is then built with this entry already in it.
            toolbox::key_values::ExamplePage::opened().insert("calendar.filter");
            toolbox::key_values::ExamplePage page(&temp.db());
            QTRY_COMPARE(page.rows().size(), 3);
            QTRY_VERIFY(!page.phases()->isAnimating());
            look.capture(page, "tool_key_values", screenSize);
        }
        if (!look.dark()) {
            toolbox::database_viewer::DatabaseViewer page(temp.path());
            page.showTable("log");
            // Rows count from zero, so this is the fourth, matching the four inserted above. The
            // table has to be shown first, or there would be no such row to select.
            page.rowsView()->selectRow(3);
            look.capture(page, "tool_database_viewer", QSize(1000, 640));
        }
    }
};

CORVANE_TEST_MAIN(TestServerToolScreens)
#include "tst_server_tool_screens.moc"
