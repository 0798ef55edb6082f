#include "framework/route.h"
#include "pages/login/login_page.h"
#include "router/app_router.h"
#include "router/auth_guard.h"
#include "router/default_service_guard.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/services/services.h"
#include "utils/settings/preference_store.h"
#include "utils/settings/settings.h"

#include <QPointer>
#include <QTest>

#include "test_registry.h"

namespace {

// The router of the application over the shared client, preferences and sections.
std::unique_ptr<AppRouter> makeAppRouter()
{
    return std::make_unique<AppRouter>(
        std::make_shared<AuthGuard>(&Corvane::instance()),
        std::make_shared<DefaultServiceGuard>(&Settings::instance(), &Services::instance()));
}

std::optional<QString> storedSection()
{
    return Settings::instance().prefs()->getString(QStringLiteral("cCurrentService"));
}

// Sends every navigation it checks elsewhere, and notes whether it was entered twice at once.
class BouncingGuard : public RouteGuard
{
public:
    explicit BouncingGuard(QString target) : m_target(std::move(target)) {}
    bool canNavigate(const RouteMatch &, AppRouter &router) override
    {
        if (m_inside)
            reentered = true;
        m_inside = true;
        ++checks;
        router.replacePath(m_target);
        m_inside = false;
        return false;
    }
    int checks = 0;
    bool reentered = false;

private:
    QString m_target;
    bool m_inside = false;
};

} // namespace

// The route table with its two guards, the navigations of the router and its pages.
class TestAppRouter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init() { await(Settings::instance().settled()); }
    void cleanup()
    {
        Settings::instance().setCurrentService(ServiceType::calendar);
        ProcessState::reset();
    }

    void signedOutLandsOnSignIn_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *path :
             {"/", "/calendar", "/chat", "/event/12", "/event/12/chat", "/chat/2/7/91", "/invites",
              "/toolbox", "/toolbox/log", "/settings", "/settings/dev_tools"})
            QTest::newRow(path) << path;
    }
    void signedOutLandsOnSignIn()
    {
        QFETCH(QString, path);
        SessionFixture f;
        f.start();
        auto router = makeAppRouter();
        router->pushPath(path);
        QCOMPARE(router->currentPath(), QString("/login"));
        QCOMPARE(router->stack().size(), 1);
        QVERIFY(qobject_cast<LoginPage *>(router->currentPage()));
    }

    void openRoutesSignedOut()
    {
        SessionFixture f;
        f.start();
        auto router = makeAppRouter();
        router->pushPath(QStringLiteral("/login"));
        QCOMPARE(router->currentPath(), QString("/login"));
        router->pushPath(QStringLiteral("/sign_out"));
        QCOMPARE(router->currentPath(), QString("/sign_out"));
    }

    // Signed in, "/" goes to the stored current section, the calendar when there is none or
    // when the stored name is no section.
    void defaultSection_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("path");
        QTest::newRow("fresh") << ""
                               << "/calendar";
        QTest::newRow("stored") << "files"
                                << "/files";
        QTest::newRow("unknown") << "nosuch"
                                 << "/calendar";
    }
    void defaultSection()
    {
        QFETCH(QString, stored);
        QFETCH(QString, path);
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        QVERIFY(!f.signIn());
        if (!stored.isEmpty())
            Settings::instance().prefs()->setString(QStringLiteral("cCurrentService"), stored);
        auto router = makeAppRouter();
        router->replacePath(QStringLiteral("/"));
        QCOMPARE(router->currentPath(), path);
        QCOMPARE(router->stack().size(), 1);
        QCOMPARE(router->stack().first().name, QString("ServicesRoute"));
    }

    void sectionPathChoosesTheSection()
    {
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        QVERIFY(!f.signIn());
        auto router = makeAppRouter();
        router->replacePath(QStringLiteral("/files"));
        QCOMPARE(Services::instance().current(), ServiceType::files);
        QCOMPARE(storedSection(), QString("files"));
        // Another section keeps the page of "/" in place.
        QPointer<QWidget> page = router->currentPage();
        router->replacePath(QStringLiteral("/wikis"));
        QCOMPARE(router->currentPage(), page.data());
        QCOMPARE(router->currentPath(), QString("/wikis"));
        QCOMPARE(router->stack().size(), 1);
        // The calendar is the default: choosing it removes the key.
        router->replacePath(QStringLiteral("/calendar"));
        QCOMPARE(Services::instance().current(), ServiceType::calendar);
        QCOMPARE(storedSection(), std::nullopt);
        QCOMPARE(router->currentPath(), QString("/calendar"));
    }

    // Guards that keep sending a navigation elsewhere stop after the cap, one at a time.
    void redirectsCannotLoop()
    {
        auto bouncing = std::make_shared<BouncingGuard>(QStringLiteral("/settings"));
        AppRouter router(bouncing, nullptr);
        router.pushPath(QStringLiteral("/login"));
        router.pushPath(QStringLiteral("/settings"));
        QCOMPARE(bouncing->checks, AppRouter::maxRedirects + 1);
        QVERIFY(!bouncing->reentered);
        QCOMPARE(router.currentPath(), QString("/login"));
        // The router still navigates afterwards.
        router.pushPath(QStringLiteral("/sign_out"));
        QCOMPARE(router.currentPath(), QString("/sign_out"));
    }

    void unmatchedPathKeepsThePage()
    {
        SessionFixture f;
        f.start();
        auto router = makeAppRouter();
        router->replacePath(QStringLiteral("/login"));
        QWidget *page = router->currentPage();
        router->pushPath(QStringLiteral("/no/such/page"));
        router->replaceAll({Route{QStringLiteral("X"), QStringLiteral("/x"), {}, {}, {}, {}}});
        QCOMPARE(router->currentPath(), QString("/login"));
        QCOMPARE(router->currentPage(), page);
        QCOMPARE(router->stack().size(), 1);
    }

    // A route value carries its record to the page; a path gets one from its parameters.
    void pagesGetTheirRecords()
    {
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        QVERIFY(!f.signIn());
        auto router = makeAppRouter();
        QList<Route> built;
        router->setPage(QStringLiteral("ChatChannelRoute"), [&built](const Route &route) {
            built << route;
            return new QWidget;
        });
        router->setPage(QStringLiteral("EventPage"), [&built](const Route &route) {
            built << route;
            return new QWidget;
        });
        ChatChannelRoute channel(QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("91"));
        std::get<ChatChannelRouteArgs>(channel.args).key = QStringLiteral("k1");
        router->navigate(channel);
        router->pushPath(QStringLiteral("/event/5001"));
        router->push(EventPage(QStringLiteral("5001")));
        QCOMPARE(built.size(), 3);
        QCOMPARE(routeArgsText(built[0].args),
                 QString("ChatChannelRouteArgs{type: 2, id: 7, uid: 91, key: k1}"));
        QCOMPARE(built[1].args, built[2].args);
        QCOMPARE(built[1].path, QString("/event/5001"));
    }

    void stackOperations()
    {
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        QVERIFY(!f.signIn());
        auto router = makeAppRouter();
        router->setPage(QStringLiteral("SettingsRoute"), [](const Route &) { return new QWidget; });
        router->setPage(QStringLiteral("InvitesPages"), [](const Route &) { return new QWidget; });
        router->replacePath(QStringLiteral("/chat"));
        router->pushPath(QStringLiteral("/settings"));
        router->pushPath(QStringLiteral("/invites"));
        QCOMPARE(router->stack().size(), 3);
        router->pop();
        QCOMPARE(router->currentPath(), QString("/settings"));
        // Back to a route in the stack, rather than another copy of it.
        router->navigate(Route{QString(), QStringLiteral("/chat"), {}, {}, {}, {}});
        QCOMPARE(router->stack().size(), 1);
        router->pop();
        QCOMPARE(router->stack().size(), 1);
        // A page that is replaced goes once control has left it.
        QPointer<QWidget> page = router->currentPage();
        router->replaceAll({LoginRoute()});
        QVERIFY(page);
        QTRY_VERIFY(!page);
    }
};

CORVANE_TEST_MAIN(TestAppRouter)
#include "tst_app_router.moc"
