#include "framework/log.h"
#include "pages/login/phase_switcher.h"
#include "pages/toolbox/login_test/login_page.h"
#include "pages/toolbox/session/example_page.h"
#include "support/fake_service.h"
#include "support/note_recorder.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/theme_fixture.h"
#include "utils/corvane/corvane.h"
#include "utils/platform/app_exit.h"
#include "utils/platform/autofill.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/bouncing_dots.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/page_focus.h"
#include "widgets/view/provider.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

using namespace std::chrono_literals;
using toolbox::login_test::LoginPage;
using toolbox::login_test::LoginState;
using SessionPage = toolbox::session::ExamplePage;

namespace {

struct RecordingAppExit : AppExit
{
    int exits = 0;
    void exit() override { ++exits; }
};

struct RecordingAutofill : Autofill
{
    QList<bool> finished;
    void finishAutofillContext(bool shouldSave) override { finished << shouldSave; }
};

} // namespace

// The session tool ends the session on the server behind the client's back; the login test
// only ends the autofill context.
class TestSessionTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    // "Kill session": both buttons off and the status shown while "login.logout" is on its
    // way, once; then the client still counts as signed in until its next command meets the
    // ended session.
    void killSession()
    {
        SessionFixture f;
        f.scriptSignIn();
        Corvane &client = f.start();
        QCOMPARE(f.signIn(), std::nullopt);
        f.service.answerCommand("login.logout", [&f](const HttpRequest &request) {
            f.service.endToken(request.queryValue("token"));
            return FakeReply::apiSuccess(true).delayed(100);
        });
        f.service.answerCommand("calendar.prefs.get", FakeReply::apiSuccess(Json::object()));
        auto exit = std::make_shared<RecordingAppExit>();
        AppExit::setInstance(exit);

        SessionPage page;
        page.show();
        QTRY_VERIFY(page.killButton()->isEnabled());
        // The session's own loads go on through the gateway; any of them refused before the
        // logout's answer is in would sign the client out first. Their answers come late here,
        // so the page's states are seen in turn.
        f.service.setGatewayDelay(2000);
        QVERIFY(!page.statusText()->isVisible());
        QTest::mouseClick(page.killButton(), Qt::LeftButton);
        // The answer cannot come before the event loop runs again.
        page.watcher().flush();
        QCOMPARE(page.statusText()->text(), QStringLiteral("Sending logout command"));
        QVERIFY(page.statusText()->isVisible());
        QVERIFY(!page.killButton()->isEnabled());
        QVERIFY(!page.killAndExitButton()->isEnabled());

        QTRY_VERIFY(!page.status());
        QTRY_VERIFY(page.killButton()->isEnabled());
        QVERIFY(page.killAndExitButton()->isEnabled());
        QCOMPARE(f.service.commandRequests("login.logout").size(), 1);
        QCOMPARE(exit->exits, 0);
        QVERIFY(client.isSignedIn());

        // The next command meets the ended session and the client signs out.
        bool failed = false;
        try {
            await(client.send("calendar.prefs.get"));
        } catch (const std::exception &) {
            failed = true;
        }
        QVERIFY(failed);
        QTRY_VERIFY(!client.isSignedIn());
    }

    void killSessionAndExit_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("logged out") << true;
        QTest::newRow("logout refused") << false;
    }
    // The application closes after a logout that succeeded only; a failed one keeps the
    // status and both buttons off.
    void killSessionAndExit()
    {
        QFETCH(bool, answered);
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        QCOMPARE(f.signIn(), std::nullopt);
        f.service.answerCommand("login.logout", answered ? FakeReply::apiSuccess(true)
                                                         : FakeReply::apiFailure("No way"));
        auto exit = std::make_shared<RecordingAppExit>();
        AppExit::setInstance(exit);

        SessionPage page;
        page.show();
        page.killSessionAndExit();
        QCOMPARE(page.status(), std::optional<QString>("Sending logout command then exiting"));
        QTRY_COMPARE(f.service.commandRequests("login.logout").size(), 1);
        if (answered) {
            QTRY_COMPARE(exit->exits, 1);
            return;
        }
        QTest::qWait(100);
        QCOMPARE(exit->exits, 0);
        QCOMPARE(page.status(), std::optional<QString>("Sending logout command then exiting"));
        QVERIFY(!page.killButton()->isEnabled());
        QVERIFY(!page.killAndExitButton()->isEnabled());
        page.killSession();
        QTest::qWait(50);
        QCOMPARE(f.service.commandRequests("login.logout").size(), 1);
    }

    // Opening the page feeds the stored problem answer to the lenient reader and notes it.
    void problemTextIsRead()
    {
        NoteRecorder recorder;
        SessionPage page;
        QVERIFY(!recorder.notes.isEmpty());
        QVERIFY2(recorder.notes.last().contains("ev-1001"), qPrintable(recorder.notes.last()));
    }

    void loginTest()
    {
        auto autofill = std::make_shared<RecordingAutofill>();
        Autofill::setInstance(autofill);
        NoteRecorder recorder;
        SessionFixture f;
        f.start();

        LoginPage page(50ms);
        page.resize(700, 600);
        page.show();
        // Read before the event loop runs: the page moves on after its 50 ms, which a busy
        // machine can spend on exposing the window alone.
        QCOMPARE(page.state(), LoginState::init);
        QCOMPARE(enumQualified(page.state()), QStringLiteral("LoginState.init"));
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_COMPARE(page.state(), LoginState::login);
        QTRY_VERIFY(!page.phases()->isAnimating());

        // With empty fields the context still ends; nothing goes to the server.
        const qsizetype requestsBefore = f.service.requests().size();
        page.login();
        QCOMPARE(autofill->finished, QList<bool>{true});

        page.userNameField()->setText("ann");
        page.passwordField()->setText("s3cret-Pw");
        QCOMPARE(page.passwordField()->echoMode(), QLineEdit::Password);
        QTest::mouseClick(page.loginButton(), Qt::LeftButton);
        QCOMPARE(autofill->finished, (QList<bool>{true, true}));
        QVERIFY(recorder.notes.join("\n").contains("ann"));
        QVERIFY(!recorder.notes.join("\n").contains("s3cret"));
        QCOMPARE(page.userNameField()->text(), QStringLiteral("ann"));
        QCOMPARE(page.passwordField()->text(), QStringLiteral("s3cret-Pw"));
        QCOMPARE(f.service.requests().size(), requestsBefore);
    }

    // The password hides behind bullets ("•") from the start and after a change of theme, and
    // the page drawn anew does not pile the rule up in the field's style sheet.
    // The form comes a moment after the page opened: the keyboard goes to its first field then,
    // not to the developer's floating buttons, the only controls while the page waits.
    void loginTestOpensInUsername()
    {
        ThemeFixture themes;
        Provider::provideRoot(&themes.settings());
        themes.settings().setShowDevFloatingTextButton(true);
        QWidget window;
        // Long after the page has settled where it opens.
        auto *page = new LoginPage(300ms, &window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(page);
        window.resize(700, 600);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // As the router enters a page it opens.
        PageFocus::enter(page);
        QTRY_COMPARE(page->state(), LoginState::login);
        QTRY_COMPARE(QApplication::focusWidget(), page->userNameField());
    }

    void loginTestBullets()
    {
        ThemeFixture themes;
        LoginPage page(0ms);
        page.resize(700, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_COMPARE(page.state(), LoginState::login);
        QLineEdit *password = page.passwordField();
        const auto bullet = [password] {
            return password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                password);
        };
        const auto rules = [password] {
            return password->styleSheet().count(QStringLiteral("lineedit-password-character"));
        };
        // What the field shows for a typed password.
        password->setText(QStringLiteral("abc"));
        QCOMPARE(password->displayText(), QString(3, QChar(0x2022)));
        QCOMPARE(bullet(), 0x2022);
        QCOMPARE(rules(), 1);
        // A change of theme restyles the field and draws the page anew.
        themes.setDark(true);
        QTRY_COMPARE(page.dots()->color(), CorvaneTheme::dark().color(ColorRole::spinner));
        QCOMPARE(password->displayText(), QString(3, QChar(0x2022)));
        QCOMPARE(bullet(), 0x2022);
        QCOMPARE(rules(), 1);
    }
};

CORVANE_TEST_MAIN(TestSessionTools)
#include "tst_session_tools.moc"
