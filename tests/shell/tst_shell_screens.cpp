/*
 * Renders the shell's pages at one fixed size and saves a picture of each, failing when a picture
 * can't be saved or a page is not in the state it should show. One test runs once per theme and
 * walks a single login page through its states by changing the scripted answer to the same login
 * command, then shows three further pages, each in its own scope. The other signs in for real, has
 * the service end the session, and only then opens the login page.
 */
#include "pages/login/login_page.h"
#include "pages/placeholder/not_built_page.h"
#include "pages/placeholder/placeholder_page.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "pages/sign_out/sign_out_page.h"
#include "support/accessible_tree.h"
#include "support/process_state.h"
#include "support/screen_capture.h"
#include "support/screen_look.h"
#include "support/session_fixture.h"
#include "support/theme_fixture.h"
#include "utils/corvane/corvane.h"
#include "utils/service_config.h"
#include "utils/settings/settings.h"
#include "widgets/theme_manager.h"

#include <QLineEdit>
#include <QTest>

#include "test_registry.h"

namespace {

constexpr QSize shellScreenSize(800, 600);

// Waits until the page has left prep and stopped animating, so a capture doesn't catch it halfway.
// It does not wait for sign-in to finish: a page in the processing phase also counts as settled,
// which the held sign-in below relies on. A timeout marks the test failed but returns from this
// helper only.
void settleLoginPage(LoginPage &page)
{
    QTRY_VERIFY(page.phase() != LoginPageState::prep);
    QTRY_VERIFY(!page.isAnimating());
}

} // namespace

// Pictures of the shell's screens for a person to look at, light and dark: the sign-in form,
// its error, signing in, signing out, a placeholder page and the page of a route whose screen
// is still to come.
class TestShellScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Qt Test runs init and cleanup around each data row, so the light and dark runs each begin
    // with settled settings and end with the process state reset.
    void init() { await(Settings::instance().settled()); }
    void cleanup() { ProcessState::reset(); }

    void screens_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void screens()
    {
        QFETCH(bool, dark);
        // Declared before the fixture and the pages, so it is destroyed after them.
        ThemeFixture themes;
        themes.setDark(dark);
        SessionFixture f;
        f.service.answerCommand(QStringLiteral("login.normal"),
                                FakeReply::apiFailure("E-mail or password is incorrect"));
        ServiceConfig::setHost(QStringLiteral("corvane.example.com"));
        f.start();

        {
            LoginPage page;
            ThemeManager::instance().addWindow(&page);
            page.resize(shellScreenSize);
            page.show();
            settleLoginPage(page);
            QVERIFY(!ScreenCapture::save(page, QStringLiteral("sign_in_form"), dark).isEmpty());
            // Joining the names makes a failure print which controls lack one; an empty string
            // means none do.
            QCOMPARE(AccessibleTree::unnamedControls(&page).join(QStringLiteral("; ")), QString());

            page.emailField()->setText(QStringLiteral("ann@example.com"));
            page.passwordField()->setText(QStringLiteral("not-this-one"));
            await(page.signIn());
            settleLoginPage(page);
            QCOMPARE(page.error(), QString("E-mail or password is incorrect"));
            QVERIFY(!ScreenCapture::save(page, QStringLiteral("sign_in_error"), dark).isEmpty());

            // Replaces the first failure with a reply held back until releaseHeld, which keeps the
            // page in processing for as long as the picture takes.
            f.service.answerCommand(QStringLiteral("login.normal"),
                                    FakeReply::apiFailure("x").held());
            // Started without awaiting: an await here would wait for a reply that is released only
            // further down.
            auto signingIn = startTask(page.signIn());
            settleLoginPage(page);
            QCOMPARE(page.phase(), LoginPageState::processing);
            QVERIFY(
                !ScreenCapture::save(page, QStringLiteral("sign_in_processing"), dark).isEmpty());
            f.service.releaseHeld();
            // The task runs on the page, so it must finish before this scope destroys the page.
            QTRY_VERIFY(signingIn->done);
        }
        {
            SignOutPage page;
            ThemeManager::instance().addWindow(&page);
            page.resize(shellScreenSize);
            page.show();
            QVERIFY(!ScreenCapture::save(page, QStringLiteral("sign_out"), dark).isEmpty());
        }
        {
            PlaceholderPage page(ServiceType::dashboard);
            ThemeManager::instance().addWindow(&page);
            page.resize(shellScreenSize);
            page.show();
            QVERIFY(!ScreenCapture::save(page, QStringLiteral("placeholder_dashboard"), dark)
                         .isEmpty());
        }
        {
            // A route whose screen is still to come, opened over another page: with its back
            // arrow.
            NotBuiltPage page(QStringLiteral("Invites"));
            page.frame()->topBar()->setOnBack([] {});
            ThemeManager::instance().addWindow(&page);
            page.resize(shellScreenSize);
            page.show();
            QVERIFY(!ScreenCapture::save(page, QStringLiteral("not_built"), dark).isEmpty());
        }
    }

    // The form after a session the service ended, in the four looks.
    void sessionEnded_data() { ScreenLook::addRows(); }
    void sessionEnded()
    {
        ScreenLook look;
        SessionFixture f;
        f.scriptSignIn();
        Corvane &client = f.start();
        QVERIFY(!f.signIn());
        QVERIFY(f.endSessionByService());
        QVERIFY(!client.isSignedIn());
        // Created after the session has ended, so the error it shows must come from state kept
        // outside the page.
        LoginPage page;
        ScreenLook::show(page, shellScreenSize);
        settleLoginPage(page);
        QCOMPARE(page.error(), LoginPage::sessionEndedText());
        look.capture(page, QStringLiteral("sign_in_session_ended"));
    }
};

CORVANE_TEST_MAIN(TestShellScreens)
#include "tst_shell_screens.moc"
