#include "framework/navigator.h"
#include "framework/route.h"
#include "main_app.h"
#include "main_window.h"
#include "pages/calendar/calendar_app_bar.h"
#include "pages/calendar/calendar_page.h"
#include "pages/chat/chat_channel_page.h"
#include "pages/chat/chat_message_list.h"
#include "pages/chat/chat_message_row.h"
#include "pages/chat/chat_scaffold.h"
#include "pages/chat_service/chat_service_bar.h"
#include "pages/chat_service/chat_service_controller.h"
#include "pages/chat_service/chat_service_page.h"
#include "pages/login/login_page.h"
#include "pages/parts/channel_header.h"
#include "pages/parts/service_icon.h"
#include "pages/parts/service_icons.h"
#include "pages/services/filter_bar.h"
#include "pages/services/services_button.h"
#include "pages/services/services_overlay.h"
#include "pages/services/services_page.h"
#include "router/app_router.h"
#include "startup.h"
#include "support/block_reader.h"
#include "support/fake_calendar.h"
#include "support/fake_chat.h"
#include "support/json_print.h"
#include "support/process_state.h"
#include "support/recording_url_opener.h"
#include "support/session_fixture.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/client_db.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/services/services.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/day_view/day_view.h"
#include "widgets/controllers/chat_input_controller.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/chat/chat_input_line.h"
#include "widgets/general/controls/pill_box_button.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/menu/menu_icon_row.h"
#include "widgets/general/text/styled_text.h"
#include <QTextDocument>

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// Counts the painted frames of the window it watches.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *window) : QObject(window) { window->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// The whole client in its window, started as the application starts it.
struct RunningClient
{
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>();
    QPointer<MainApp> root;
    // The sign-in page's phase as the root view was shown, when it shows that page.
    std::optional<LoginPageState> phaseAtStart;

    // With `framesAtDatabase`: the number of frames the window had painted when the database
    // was opened.
    void start(int *framesAtDatabase = nullptr)
    {
        window->resize(800, 600);
        auto steps = Startup::applicationSteps(*window, [this] {
            root = new MainApp(Settings::instance(), Corvane::instance(), window.get());
            auto *layout = new QVBoxLayout(window.get());
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(root);
            root->show();
            if (LoginPage *page = loginPage())
                phaseAtStart = page->phase();
        });
        // The page's entrance is not waited out in real time: it has settled at its frame.
        steps.firstPageSettled = steps.firstFrame;
        if (framesAtDatabase) {
            auto *frames = new PaintCounter(window.get());
            steps.openDatabase = [open = steps.openDatabase, frames, framesAtDatabase] {
                *framesAtDatabase = frames->count;
                open();
            };
        }
        await(Startup::run(std::move(steps)));
    }
    AppRouter &router() { return root->router(); }
    LoginPage *loginPage() { return qobject_cast<LoginPage *>(router().currentPage()); }
};

// The service accepts the fixture's account, blanks around its values included.
void scriptMainRoadService(SessionFixture &f)
{
    f.scriptSignIn();
    f.service.answerCommand(QStringLiteral("login.normal"), [](const HttpRequest &request) {
        const Json args = BlockReader::readArgsObject(request.queryValue(QStringLiteral("args")));
        const QString name = fromStd(args.value("loginname", std::string())).trimmed();
        const QString secret = fromStd(args.value("password", std::string())).trimmed();
        if (name != QLatin1String(SessionFixture::loginName) ||
            secret != QLatin1String(SessionFixture::password))
            return FakeReply::apiFailure("E-mail or password is incorrect");
        return FakeReply::apiSuccess(Json{{"token", SessionFixture::token}});
    });
    f.service.answerClientDatabase(QStringLiteral("/clientdb/db-42.js"), ClientDbScript::sample());
    f.service.answerGateway(QStringLiteral("vaxel.service.history.get"),
                            GatewayAnswer::success(Json::array()));
    f.service.answerGateway(QStringLiteral("project.clientdb.info"),
                            GatewayAnswer::success(Json::array()));
}

ServiceIcon *mainRoadIcon(ServicesPage *page, ServiceType section)
{
    if (!page->overlay())
        return nullptr;
    for (ServiceIcon *icon : page->overlay()->icons()->icons())
        if (icon->section() == section)
            return icon;
    return nullptr;
}

template <typename View> View *mainRoadNamed(QWidget *inside, const QString &text)
{
    for (View *view : inside->findChildren<View *>()) {
        const auto *label = view->template findChild<StyledText *>();
        if (label && label->text() == text && view->isVisible())
            return view;
    }
    return nullptr;
}

void pressLogin(LoginPage *page, const QString &email, const QString &password)
{
    page->emailField()->setText(email);
    page->passwordField()->setText(password);
    QTest::mouseClick(page->loginButton(), Qt::LeftButton);
}

} // namespace

// The main road: the client starts on the sign-in page, refuses what it must, signs in, lands on
// the current section, starts again signed in, and signs out.
class TestMainRoad : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void mainRoad()
    {
        SessionFixture f;
        scriptMainRoadService(f);
        auto client = std::make_unique<RunningClient>();
        // The window is on screen, painted, before the database opens.
        int framesAtDatabase = 0;
        client->start(&framesAtDatabase);
        QVERIFY(framesAtDatabase > 0);

        // The sign-in page, its form after one turn (start-up ends after the page's frame).
        QCOMPARE(client->router().currentPath(), QString("/login"));
        LoginPage *page = client->loginPage();
        QVERIFY(page);
        QVERIFY(client->phaseAtStart == LoginPageState::prep);
        QTRY_COMPARE(page->phase(), LoginPageState::form);
        QVERIFY(client->window->isVisible());
        QCOMPARE(client->window->windowTitle(), QString("Corvane"));
        QVERIFY(client->window->minimumSize() == QSize(600, 450));

        // The empty fields, then a wrong password.
        pressLogin(page, QString(), QString());
        QTRY_COMPARE(page->error(), QString("Must provide an email"));
        pressLogin(page, QStringLiteral("someone@example.com"), QString());
        QTRY_COMPARE(page->error(), QString("Must provide a password"));
        pressLogin(page, QLatin1String(SessionFixture::loginName), QStringLiteral("wrong"));
        QTRY_COMPARE(page->error(), QString("E-mail or password is incorrect"));
        QCOMPARE(page->phase(), LoginPageState::form);
        QCOMPARE(page->emailField()->text(), QString(SessionFixture::loginName));
        QCOMPARE(client->router().currentPath(), QString("/login"));

        // Signed in with blanks around both values, sent as typed.
        const QString name = QStringLiteral(" %1 ").arg(SessionFixture::loginName);
        const QString secret = QStringLiteral("  %1").arg(SessionFixture::password);
        f.service.clearRequests();
        pressLogin(page, name, secret);
        QTRY_COMPARE(client->router().currentPath(), QString("/calendar"));
        const auto logins = f.service.commandRequests(QStringLiteral("login.normal"));
        QCOMPARE(logins.size(), 1);
        const Json args = BlockReader::readArgsObject(logins[0].queryValue(QStringLiteral("args")));
        QCOMPARE(args.value("loginname", Json()), Json(toStd(name)));
        QCOMPARE(args.value("password", Json()), Json(toStd(secret)));
        QCOMPARE(client->router().stack().size(), 1);
        QVERIFY(Corvane::instance().isSignedIn());
        QVERIFY(ClientDB::held());

        // A restart finds the stored session and goes straight to the section.
        client.reset();
        Corvane::destroyInstance();
        Services::resetInstance();
        client = std::make_unique<RunningClient>();
        framesAtDatabase = 0;
        client->start(&framesAtDatabase);
        QVERIFY(framesAtDatabase > 0);
        QVERIFY(Corvane::instance().isSignedIn());
        QCOMPARE(client->router().currentPath(), QString("/calendar"));

        // Signing out ends on the sign-in page.
        client->router().pushPath(QStringLiteral("/sign_out"));
        QCOMPARE(client->router().currentPath(), QString("/sign_out"));
        QTRY_COMPARE(client->router().currentPath(), QString("/login"));
        QVERIFY(!Corvane::instance().isSignedIn());
        QCOMPARE(client->router().stack().size(), 1);
        QTRY_COMPARE(client->loginPage()->phase(), LoginPageState::form);
        client.reset();
    }

    // After sign-in the services page shows; its button opens the sections, a section is
    // chosen, a greyed one opens on the web, and the avatar menu signs out.
    void servicesHome()
    {
        SessionFixture f;
        scriptMainRoadService(f);
        // A meeting at noon today: the calendar opens on today's page with its card.
        FakeCalendar calendar(f.service);
        const QDate today = QDate::currentDate();
        calendar.add(FakeCalendar::meeting(77, QDateTime(today, QTime(12, 0)),
                                           QDateTime(today, QTime(13, 0))));
        auto opener = RecordingUrlOpener::install();
        RunningClient client;
        client.start();
        QVERIFY(!f.signIn());
        client.router().replacePath(QStringLiteral("/"));
        QTRY_COMPARE(client.router().currentPath(), QString("/calendar"));
        auto *page = qobject_cast<ServicesPage *>(client.router().currentPage());
        QVERIFY(page);
        QTRY_VERIFY(page->isVisible());
        QTRY_VERIFY(page->sectionPage());
        auto *calendarPage = qobject_cast<CalendarPage *>(page->sectionPage());
        QVERIFY(calendarPage);
        QTRY_COMPARE(page->rollupController()->serviceBar(), calendarPage->appBar());
        const int todayNumber = DateTimeEx::intDay(QDateTime(today, QTime(12, 0)));
        QTRY_VERIFY(calendarPage->dayView(todayNumber) &&
                    calendarPage->dayView(todayNumber)->cards().size() == 1);

        // The services button opens the grid.
        QTest::mouseClick(page->servicesButton(), Qt::LeftButton, {}, QPoint(25, 25));
        QTRY_VERIFY(mainRoadIcon(page, ServiceType::chat));

        // A section chosen: the route, the section and the same page.
        ServiceIcon *chat = mainRoadIcon(page, ServiceType::chat);
        QVERIFY(!chat->switchedOff());
        QTest::mouseClick(chat, Qt::LeftButton);
        QTRY_COMPARE(client.router().currentPath(), QString("/chat"));
        QCOMPARE(Services::instance().current(), ServiceType::chat);
        QCOMPARE(client.router().currentPage(), page);
        QTRY_VERIFY(!page->overlay());

        // A greyed section opens its web page; the grid stays.
        QTest::mouseClick(page->servicesButton(), Qt::LeftButton, {}, QPoint(25, 25));
        QTRY_VERIFY(mainRoadIcon(page, ServiceType::wikis));
        ServiceIcon *wikis = mainRoadIcon(page, ServiceType::wikis);
        QVERIFY(wikis->switchedOff());
        QTest::mouseClick(wikis, Qt::LeftButton);
        QTRY_COMPARE(opener->opened.size(), 1);
        QVERIFY(Services::instance().showServices());
        QCOMPARE(client.router().currentPath(), QString("/chat"));
        Services::instance().setShowServices(false);
        QTRY_VERIFY(!page->overlay());

        // The avatar menu signs out, after asking.
        QTest::mouseClick(page->filterBar()->avatar(), Qt::LeftButton);
        QTRY_COMPARE(client.root->menuController().value(), MenuType::avatar);
        MenuIconRow *signOut = nullptr;
        QTRY_VERIFY((signOut = mainRoadNamed<MenuIconRow>(page, QStringLiteral("Sign out"))));
        QTest::mouseClick(signOut, Qt::LeftButton);
        QTRY_VERIFY(DialogHost::of(page) && DialogHost::of(page)->topDialog());
        TextButton *yes =
            mainRoadNamed<TextButton>(DialogHost::of(page)->topDialog(), QStringLiteral("Yes"));
        QVERIFY(yes);
        QTest::mouseClick(yes, Qt::LeftButton);
        QTRY_COMPARE(client.router().currentPath(), QString("/login"));
        QVERIFY(!Corvane::instance().isSignedIn());
    }

    // The chat road: the chat section lists the unread messages, a channel header opens the
    // channel's page with its last 30 messages, a message is posted (and one refused), one is
    // marked read, back to the overview in the same mode, signed out; a restart opens "/chat".
    void chatRoad()
    {
        SessionFixture f;
        scriptMainRoadService(f);
        FakeChat chat(f.service);
        chat.addChannel(FakeChat::channel(2, 7, 901, 7));
        for (int i = 0; i < 40; ++i) {
            Json message =
                FakeChat::message(5000 + i, 901, i % 3 ? "23" : "24", 1900000000000 + i * 60000,
                                  QStringLiteral("Road %1").arg(i));
            message["read"] = i < 37;
            chat.addMessage(901, message);
        }
        auto client = std::make_unique<RunningClient>();
        client->start();
        QVERIFY(!f.signIn());
        client->router().replacePath(QStringLiteral("/chat"));
        QTRY_COMPARE(client->router().currentPath(), QString("/chat"));
        ChatServicePage *overview = nullptr;
        QTRY_VERIFY((overview = client->window->findChild<ChatServicePage *>()));
        QTRY_VERIFY(overview->isVisible());
        QCOMPARE(ChatServiceController::instance().mode(), ChatServiceMode::unread);
        QTRY_COMPARE(overview->messageRows().size(), 3);
        QTRY_COMPARE(overview->serviceBar()->text(), QString("Unread (3)"));

        // The channel's header opens its page.
        ChannelHeader *header = overview->findChild<ChannelHeader *>();
        QVERIFY(header);
        header->openChannel();
        QTRY_COMPARE(client->router().currentPath(), QString("/chat/2/7/901"));
        auto *page = qobject_cast<ChatChannelPage *>(client->router().currentPage());
        QVERIFY(page);
        QTRY_VERIFY(page->scaffold() && page->scaffold()->messageList());
        ChatMessageList *list = page->scaffold()->messageList();
        QTRY_COMPARE(list->rowCount(), 30);
        QCOMPARE(list->messageAt(0)->msgId(), 5039);

        // "  hello  " goes out as "hello" from "windows" and takes the server's id.
        const QSharedPointer<ChatMessage> hello = page->controller()->newMessage();
        page->chatInputController()->document()->setPlainText(QStringLiteral("  hello  "));
        QTRY_VERIFY(page->scaffold()->inputLine()->isSendEnabled());
        QTest::mouseClick(page->scaffold()->inputLine()->sendButton(), Qt::LeftButton);
        QTRY_COMPARE(FakeChat::sentArgs(f.service, QStringLiteral("chat.postmsg")).size(), 1);
        const Json sent = FakeChat::sentArgs(f.service, QStringLiteral("chat.postmsg")).first();
        QCOMPARE(sent.value("message", Json()), Json("hello"));
        QCOMPARE(sent.value("from", Json()), Json("windows"));
        QTRY_VERIFY(!hello->isLocal());
        QTRY_COMPARE(list->messageAt(0), hello);

        // A refused post stays, failed.
        f.service.answerCommand(QStringLiteral("chat.postmsg"), FakeReply::apiFailure("not now"),
                                FakeService::Once);
        const QSharedPointer<ChatMessage> refused = page->controller()->newMessage();
        page->chatInputController()->document()->setPlainText(QStringLiteral("again"));
        QTRY_VERIFY(page->scaffold()->inputLine()->isSendEnabled());
        QTest::mouseClick(page->scaffold()->inputLine()->sendButton(), Qt::LeftButton);
        QTRY_VERIFY(refused->failed());
        QTRY_COMPARE(list->messageAt(0), refused);

        // Marking a message read.
        const QSharedPointer<ChatMessage> unread = list->messageAt(2);
        QVERIFY(!unread->read());
        QVERIFY(await(unread->setRead(true)));
        QCOMPARE(FakeChat::gatewayArgs(f.service, QStringLiteral("chat.clearmessages")).size(), 1);

        // Back to the overview, in the same mode.
        client->router().pop();
        QTRY_COMPARE(client->router().currentPath(), QString("/chat"));
        QTRY_VERIFY(overview->isVisible());
        QCOMPARE(ChatServiceController::instance().mode(), ChatServiceMode::unread);

        // A restart opens the chat section directly; then signing out.
        client.reset();
        Corvane::destroyInstance();
        Services::resetInstance();
        client = std::make_unique<RunningClient>();
        client->start();
        QVERIFY(Corvane::instance().isSignedIn());
        QCOMPARE(client->router().currentPath(), QString("/chat"));
        client->router().pushPath(QStringLiteral("/sign_out"));
        QTRY_COMPARE(client->router().currentPath(), QString("/login"));
        QVERIFY(!Corvane::instance().isSignedIn());
        client.reset();
    }

    // A sign-out that fails still ends on the sign-in page.
    void failedSignOut()
    {
        SessionFixture f;
        scriptMainRoadService(f);
        RunningClient client;
        client.start();
        QVERIFY(!f.signIn());
        CorvaneSessionService failing;
        failing.name = QStringLiteral("failing");
        failing.order = 1000;
        failing.close = [](Corvane &) -> QCoro::Task<> {
            throw std::runtime_error("cannot close");
            co_return;
        };
        Corvane::registerSessionService(std::move(failing));
        client.router().replacePath(QStringLiteral("/chat"));
        QCOMPARE(client.router().currentPath(), QString("/chat"));
        client.router().pushPath(QStringLiteral("/sign_out"));
        QTRY_COMPARE(client.router().currentPath(), QString("/login"));
        Corvane::unregisterSessionService(QStringLiteral("failing"));
    }
};

CORVANE_TEST_MAIN(TestMainRoad)
#include "tst_main_road.moc"
