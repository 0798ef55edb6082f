#include "framework/route.h"
#include "pages/login/login_page.h"
#include "support/block_reader.h"
#include "support/json_print.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/sign_in_blank_cases.h"
#include "utils/corvane/corvane.h"
#include "utils/service_config.h"
#include "utils/settings/settings.h"
#include "widgets/general/controls/pill_box_button.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// A sign-in page, shown, with its form up.
struct ShownLoginPage
{
    LoginPage page;
    ShownLoginPage()
    {
        page.resize(800, 600);
        page.show();
        QApplication::setActiveWindow(&page);
        QTRY_COMPARE(page.phase(), LoginPageState::form);
    }
    void type(const QString &email, const QString &password)
    {
        page.emailField()->setText(email);
        page.passwordField()->setText(password);
    }
};

} // namespace

// The sign-in form: what it refuses before sending, what it sends, and where a submit key
// moves the focus.
class TestLoginPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init() { await(Settings::instance().settled()); }
    void cleanup() { ProcessState::reset(); }

    void phases()
    {
        LoginPage page;
        QCOMPARE(page.phase(), LoginPageState::prep);
        QCOMPARE(enumQualified(page.phase()), QString("LoginPageState.prep"));
        QVERIFY(!page.emailField());
        QTRY_COMPARE(page.phase(), LoginPageState::form);
        QVERIFY(page.emailField());
        QVERIFY(!page.error());
    }

    // Blank after trimming is refused, the e-mail address first; anything else goes out as
    // typed.
    void blankFields_data() { addSignInBlankRows(); }
    void blankFields()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(SignInRefusal, refusal);
        const QString error = refusal == SignInRefusal::email ? QString("Must provide an email")
                              : refusal == SignInRefusal::password
                                  ? QString("Must provide a password")
                                  : QString();
        SessionFixture f;
        f.service.answerCommand(QStringLiteral("login.normal"),
                                FakeReply::apiFailure("E-mail or password is incorrect"));
        f.start();
        ShownLoginPage shown;
        shown.type(email, password);
        await(shown.page.signIn());
        const QList<HttpRequest> sent = f.service.commandRequests(QStringLiteral("login.normal"));
        if (error.isEmpty()) {
            QCOMPARE(sent.size(), 1);
            const Json args =
                BlockReader::readArgsObject(sent[0].queryValue(QStringLiteral("args")));
            QCOMPARE(args.value("loginname", Json()), Json(toStd(email)));
            QCOMPARE(args.value("password", Json()), Json(toStd(password)));
            QCOMPARE(shown.page.error(), QString("E-mail or password is incorrect"));
        } else {
            QVERIFY(sent.isEmpty());
            QCOMPARE(shown.page.error(), error);
        }
        // The form is back with what was typed.
        QCOMPARE(shown.page.phase(), LoginPageState::form);
        QCOMPARE(shown.page.emailField()->text(), email);
        QCOMPARE(shown.page.passwordField()->text(), password);
    }

    // The page opens with the keyboard in Email, also when it shows again (after a sign-out) in
    // a window whose first control (a developer button) took the keyboard meanwhile.
    void opensWithTheKeyboardInEmail()
    {
        SessionFixture f;
        f.start();
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *developer = new QPushButton(QStringLiteral("Theme"));
        layout->addWidget(developer);
        auto *page = new LoginPage;
        layout->addWidget(page);
        window.resize(800, 600);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE(page->phase(), LoginPageState::form);
        QTRY_VERIFY(page->emailField()->hasFocus());

        page->hide();
        developer->setFocus(Qt::TabFocusReason);
        page->show();
        QTRY_VERIFY(page->emailField()->hasFocus());
    }

    void submitKeysMoveTheFocus()
    {
        SessionFixture f;
        f.start();
        ShownLoginPage shown;
        shown.page.emailField()->setFocus();
        QTRY_VERIFY(shown.page.emailField()->hasFocus());
        shown.type(QStringLiteral("a@b.c"), QString());
        QTest::keyClick(shown.page.emailField(), Qt::Key_Return);
        QTRY_VERIFY(shown.page.passwordField()->hasFocus());
        QVERIFY(!shown.page.error());

        shown.type(QString(), QStringLiteral("pw"));
        QTest::keyClick(shown.page.passwordField(), Qt::Key_Return);
        QTRY_VERIFY(shown.page.emailField()->hasFocus());
        QVERIFY(!shown.page.error());
        QVERIFY(f.service.commandRequests(QStringLiteral("login.normal")).isEmpty());
    }

    // With both fields filled, the submit key signs in.
    void submitKeySignsIn()
    {
        SessionFixture f;
        f.service.answerCommand(QStringLiteral("login.normal"),
                                FakeReply::apiFailure("E-mail or password is incorrect"));
        f.start();
        ShownLoginPage shown;
        shown.type(QStringLiteral("a@b.c"), QStringLiteral("pw"));
        QTest::keyClick(shown.page.passwordField(), Qt::Key_Return);
        QTRY_COMPARE(shown.page.error(), QString("E-mail or password is incorrect"));
        QCOMPARE(f.service.commandRequests(QStringLiteral("login.normal")).size(), 1);
    }

    void eyeTogglesTheObscuring()
    {
        ShownLoginPage shown;
        QVERIFY(shown.page.obscured());
        QCOMPARE(shown.page.passwordField()->echoMode(), QLineEdit::Password);
        shown.page.eyeAction()->trigger();
        QVERIFY(!shown.page.obscured());
        QCOMPARE(shown.page.passwordField()->echoMode(), QLineEdit::Normal);
        shown.page.eyeAction()->trigger();
        QCOMPARE(shown.page.passwordField()->echoMode(), QLineEdit::Password);
    }

    // While the sign-in runs the page shows where it signs in; a second press sends nothing.
    void processing()
    {
        SessionFixture f;
        f.service.answerCommand(QStringLiteral("login.normal"),
                                FakeReply::apiFailure("E-mail or password is incorrect").held());
        ServiceConfig::setHost(QStringLiteral("corvane.example.com"));
        f.start();
        ShownLoginPage shown;
        shown.type(QStringLiteral("a@b.c"), QStringLiteral("pw"));
        auto first = startTask(shown.page.signIn());
        QCOMPARE(shown.page.phase(), LoginPageState::processing);
        QCOMPARE(shown.page.status(), QString("Logging in to corvane.example.com"));
        await(shown.page.signIn());
        QVERIFY(f.service.waitFor([&] { return f.service.heldCount() == 1; }));
        f.service.releaseHeld();
        QTRY_VERIFY(first->done);
        QCOMPARE(f.service.commandRequests(QStringLiteral("login.normal")).size(), 1);
        QCOMPARE(shown.page.phase(), LoginPageState::form);
    }
};

CORVANE_TEST_MAIN(TestLoginPage)
#include "tst_login_page.moc"
