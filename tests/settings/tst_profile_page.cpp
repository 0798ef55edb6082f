/*
 * Drives the profile login page from start to finish through its own accessors, with a scripted
 * fake service giving the answers. Each page test starts a session, shows the page, waits for it
 * to settle and then acts on the form, the log-out or the eye. Results are read from three sides:
 * the page's phase and texts, the requests the service counted, and the routes the navigator
 * recorded. The avatar test needs no session and uses a service of its own. Process-wide state is
 * reset after every test, so none depends on another's sign-in.
 */
#include "pages/settings/profile_login_page.h"
#include "pages/settings/profile_page.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/sign_in_blank_cases.h"
#include "support/test_await.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/persona_avatar.h"
#include "utils/settings/settings.h"
#include "widgets/general/pictures/network_picture.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/provider.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "pages/settings/profile_avatar.h"
#include "test_registry.h"

namespace {

// Waits for loading to end first and for the animation second, so that fields are not used in
// mid-transition. A timeout marks the test as failed but returns only from this helper; the caller
// runs on.
void settleProfile(ProfileLoginPage &page)
{
    QTRY_VERIFY(page.phase() != ProfileLoginState::loading);
    QTRY_VERIFY(!page.isAnimating());
}

} // namespace

// The profile page: the signed-in user, its own sign-in form, "Log Out".
class TestProfilePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init() { SessionFixture::provideSettings(); }
    void cleanup() { ProcessState::reset(); }

    void blankFields_data() { addSignInBlankRows(); }
    // The same cases as the sign-in page, with this page's texts ("e-mail" with a hyphen).
    void blankFields()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(SignInRefusal, refusal);
        const QString error = refusal == SignInRefusal::email ? QString("Must provide an e-mail")
                              : refusal == SignInRefusal::password
                                  ? QString("Must provide a password")
                                  : QString("E-mail or password is incorrect");
        SessionFixture f;
        // The scripted text equals the third expected error, so a row with no refusal shows the
        // message that came from the service.
        f.service.answerCommand(QStringLiteral("login.normal"),
                                FakeReply::apiFailure("E-mail or password is incorrect"));
        f.start();
        ProfileLoginPage page;
        page.show();
        settleProfile(page);
        QCOMPARE(page.phase(), ProfileLoginState::form);
        page.emailField()->setText(email);
        page.passwordField()->setText(password);
        await(page.login());
        QCOMPARE(page.error(), error);
        // A blank field is refused before anything is sent, hence 0 requests; a filled-in pair
        // reaches the service exactly once.
        QCOMPARE(f.service.commandRequests(QStringLiteral("login.normal")).size(),
                 refusal == SignInRefusal::none ? 1 : 0);
        // Back at the form with what was typed.
        QCOMPARE(page.phase(), ProfileLoginState::form);
        QCOMPARE(page.emailField()->text(), email);
        QCOMPARE(page.passwordField()->text(), password);
    }

    // A sign-in here stays on the page, shows the user and keeps no password.
    void signInStaysHere()
    {
        SessionFixture f;
        f.scriptSignIn();
        Corvane &client = f.start();
        ProfileLoginPage page;
        page.show();
        settleProfile(page);
        page.emailField()->setText(QLatin1String(SessionFixture::loginName));
        page.passwordField()->setText(QLatin1String(SessionFixture::password));
        // The task is started without waiting for it, because the processing phase can only be
        // seen before the event loop delivers the reply.
        auto signingIn = startTask(page.login());
        QCOMPARE(page.phase(), ProfileLoginState::processing);
        QTRY_VERIFY(signingIn->done);
        QVERIFY(client.isSignedIn());
        QCOMPARE(page.phase(), ProfileLoginState::signedIn);
        QVERIFY(!page.error());
        QVERIFY(page.passwordField()->text().isEmpty());
        QCOMPARE(page.nickname()->text(), QString("Ann"));
        // Both lists must stay empty: signing in here changes the page's phase and neither pushes
        // nor replaces a route.
        QVERIFY(f.navigator->pushed.isEmpty());
        QVERIFY(f.navigator->replaced.isEmpty());
    }

    // Signed in: picture, nickname and "Log Out", which ends on the sign-in page.
    void signedInAndLogOut()
    {
        SessionFixture f;
        f.scriptSignIn();
        Corvane &client = f.start();
        // A true result stops the test here, since everything below needs a client that is already
        // signed in when the page is built.
        QVERIFY(!f.signIn());
        ProfileLoginPage page;
        page.show();
        settleProfile(page);
        QCOMPARE(page.phase(), ProfileLoginState::signedIn);
        QCOMPARE(page.nickname()->text(), QString("Ann"));
        // A person without a picture shows the service's default one.
        auto *avatar = qobject_cast<ProfileAvatar *>(page.avatar());
        // The cast gives null for any other widget type, so this check guards the picture access
        // that follows.
        QVERIFY(avatar);
        QCOMPARE(avatar->picture()->url(), QUrl(f.service.baseUrl().toString() +
                                                QStringLiteral("/images/Avatar_Default.gif")));
        // The form does not exist in this phase, so the accessor returns null and must not be
        // followed.
        QVERIFY(!page.emailField());
        await(page.logOut());
        QVERIFY(!client.isSignedIn());
        QVERIFY(!client.token());
        // Logging out replaces the route stack once; the last route of the new stack is the one
        // the user sees.
        QCOMPARE(f.navigator->replaced.size(), 1);
        QCOMPARE(f.navigator->replaced[0].last().path, QString("/login"));
    }

    // A picture that fails shows the broken-picture icon; one that loads covers the box.
    void avatarStates()
    {
        FakeService service;
        service.answerPath(QStringLiteral("/missing.png"), FakeReply::notFound());
        ProfileAvatar avatar(service.url(QStringLiteral("/missing.png")));
        avatar.show();
        QTRY_COMPARE(avatar.picture()->state(), NetworkPicture::State::failed);
        // The box keeps its 100 by 100 size although no picture arrived.
        QCOMPARE(avatar.size(), QSize(100, 100));
        // Only http and https are fetched.
        ProfileAvatar local(QUrl(QStringLiteral("file:///etc/passwd")));
        QTRY_COMPARE(local.picture()->state(), NetworkPicture::State::failed);
    }

    // The password starts hidden, and triggering the action directly tests the switch without
    // depending on where the icon is drawn.
    void eyeToggles()
    {
        SessionFixture f;
        f.start();
        ProfileLoginPage page;
        page.show();
        settleProfile(page);
        QVERIFY(page.obscured());
        QCOMPARE(page.passwordField()->echoMode(), QLineEdit::Password);
        page.eyeAction()->trigger();
        QVERIFY(!page.obscured());
        QCOMPARE(page.passwordField()->echoMode(), QLineEdit::Normal);
    }
};

CORVANE_TEST_MAIN(TestProfilePage)
#include "tst_profile_page.moc"
