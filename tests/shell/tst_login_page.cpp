#include "framework/route.h"
#include "pages/login/login_error_box.h"
#include "pages/login/login_page.h"
#include "support/accessible_tree.h"
#include "support/block_reader.h"
#include "support/flush_views.h"
#include "support/json_print.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/sign_in_blank_cases.h"
#include "utils/corvane/corvane.h"
#include "utils/service_config.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/controls/pill_box_button.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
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

    // In the smallest window, with large text or not, the form shows its fields and its Login
    // button whole: where the column is taller than the window, the logo above them goes up.
    void formShowsItsFieldsAndLoginButton_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("textScale");
        for (const QSize size : {QSize(600, 450), QSize(800, 598)}) {
            for (const double scale : {1.0, 1.5})
                QTest::addRow("%dx%d, text at %g", size.width(), size.height(), scale)
                    << size << scale;
        }
    }
    void formShowsItsFieldsAndLoginButton()
    {
        QFETCH(QSize, size);
        QFETCH(double, textScale);
        QWidget window;
        MediaQuery media;
        media.setTextScaleFactor(textScale);
        Provider::provide(&window, &media);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new LoginPage;
        layout->addWidget(page);
        window.resize(size);
        window.show();
        QTRY_COMPARE(page->phase(), LoginPageState::form);
        QTRY_VERIFY(!page->isAnimating());
        flushViews(&window);
        PillBoxButton *login = page->loginButton();
        QScrollArea *scroll = nullptr;
        for (QWidget *at = login; at && !scroll; at = at->parentWidget())
            scroll = qobject_cast<QScrollArea *>(at);
        QVERIFY(scroll);
        QCOMPARE(MediaQuery::of(login, false).textScaleFactor(), textScale);
        const auto whole = [scroll](const QWidget *view) {
            return scroll->viewport()->rect().contains(
                QRect(view->mapTo(scroll->viewport(), QPoint()), view->size()));
        };
        QTRY_VERIFY2(
            whole(login) && whole(page->emailField()),
            qPrintable(QStringLiteral("Login at %1, Email at %2, in a view %3 high")
                           .arg(login->mapTo(scroll->viewport(), QPoint()).y())
                           .arg(page->emailField()->mapTo(scroll->viewport(), QPoint()).y())
                           .arg(scroll->viewport()->height())));
        // So after the window was made lower too.
        window.resize(size.width(), size.height() - 40);
        QTRY_VERIFY(whole(login) && whole(page->emailField()));
    }

    // The message above the fields is read at the page's text scale, as the fields are.
    void messageFollowsTheTextScale()
    {
        QWidget window;
        MediaQuery media;
        media.setTextScaleFactor(1.5);
        Provider::provide(&window, &media);
        auto *layout = new QVBoxLayout(&window);
        auto *page = new LoginPage;
        layout->addWidget(page);
        window.resize(800, 600);
        window.show();
        QTRY_COMPARE(page->phase(), LoginPageState::form);
        auto *box = page->findChild<LoginErrorBox *>();
        QVERIFY(box);
        const TextStyle style =
            CorvaneTheme::of(box).textTheme.bodyMedium().withSize(LoginErrorBox::fontSize);
        QTRY_COMPARE(box->font(), style.font(1.5));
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

    // After a session the service ended (a command met "Requires-login"), the form says why
    // the person is back at it, until the next sign-in; after an ordinary sign-out it says
    // nothing.
    void sessionEndedIsTold_data()
    {
        QTest::addColumn<bool>("ended");
        QTest::newRow("ended by the service") << true;
        QTest::newRow("ordinary sign-out") << false;
    }
    void sessionEndedIsTold()
    {
        QFETCH(bool, ended);
        SessionFixture f;
        f.scriptSignIn();
        Corvane &client = f.start();
        QVERIFY(!f.signIn());
        if (ended) {
            QVERIFY(f.endSessionByService());
        } else {
            await(client.logout());
        }
        QVERIFY(!client.isSignedIn());
        {
            ShownLoginPage shown;
            QCOMPARE(shown.page.error(),
                     ended ? std::optional(LoginPage::sessionEndedText()) : std::nullopt);
        }
        QVERIFY(!f.signIn());
        await(client.logout());
        ShownLoginPage again;
        QCOMPARE(again.page.error(), std::optional<QString>());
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

    // Nothing on the form takes the keyboard without a name a screen reader can read (the error
    // line above Email while it has no error).
    void nothingUnnamedTakesTheFocus()
    {
        ShownLoginPage shown;
        QTRY_VERIFY(shown.page.emailField()->isVisible());
        QCOMPARE(AccessibleTree::unnamedFocusable(&shown.page).join(QStringLiteral(", ")),
                 QString());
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
