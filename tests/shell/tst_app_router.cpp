#include "framework/registry.h"
#include "framework/route.h"
#include "pages/login/login_page.h"
#include "pages/placeholder/not_built_page.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "router/app_router.h"
#include "router/auth_guard.h"
#include "router/default_service_guard.h"
#include "support/process_state.h"
#include "support/router_window.h"
#include "support/session_fixture.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/services/services.h"
#include "utils/platform/app_exit.h"
#include "utils/settings/preference_store.h"
#include "utils/settings/settings.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/app_container/app_container.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/controls/title_bar_icon.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/page_focus.h"
#include "widgets/view/retired_views.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

#include "pages/settings/setting_page.h"
#include "pages/settings/settings_page.h"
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

// A page as the event and chat pages are made: its bar with Back (and, with `barAction`, an
// action) at once, its body (a button "First", and with `field` a field that asks for the
// keyboard) a turn later, when it is first shown.
QWidget *routerFocusPage(AppRouter *router, bool barAction, bool body, bool field)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *bar = new QWidget;
    PageFocus::markBar(bar);
    auto *row = new QHBoxLayout(bar);
    auto *back = new InkWell;
    back->setObjectName(QStringLiteral("back"));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setFixedSize(40, 40);
    back->setOnTap([router] { router->pop(); });
    PageFocus::markLeaving(back);
    row->addWidget(back);
    if (barAction) {
        auto *action = new QPushButton(QStringLiteral("Accept all"));
        action->setObjectName(QStringLiteral("barAction"));
        row->addWidget(action);
    }
    column->addWidget(bar);
    if (body) {
        QMetaObject::invokeMethod(
            page,
            [page, column, field] {
                auto *first = new QPushButton(QStringLiteral("First"));
                first->setObjectName(QStringLiteral("first"));
                column->addWidget(first);
                if (field) {
                    auto *message = new QLineEdit;
                    message->setObjectName(QStringLiteral("message"));
                    FocusTrap::markStart(message);
                    column->addWidget(message);
                }
                Q_UNUSED(page);
            },
            Qt::QueuedConnection);
    }
    column->addStretch(1);
    return page;
}

// The router over a signed-in client in an active window, at "/" with one button that has the
// keyboard, ready to open "/invites" as the page `build` makes (or `path` as the application's
// route table has it, without one).
struct FocusRouter : RouterWindow
{
    SessionFixture f;
    std::unique_ptr<AppRouter> router;
    MMenuController menu;

    bool start(std::function<QWidget *(AppRouter *)> build,
               const QString &path = QStringLiteral("/invites"))
    {
        f.scriptSignIn();
        f.start();
        if (f.signIn())
            return false;
        Registry::put<MMenuController>(&menu);
        router = makeAppRouter();
        AppRouter *shown = router.get();
        if (build)
            router->setPage(QStringLiteral("InvitesPages"),
                            [shown, build](const Route &) { return build(shown); });
        if (!show(*router, QSize(640, 480)))
            return false;
        router->pushPath(path);
        return router->stack().size() == 2;
    }
    QWidget *page() const { return router->currentPage(); }
};

// Notes a request to leave the application instead of leaving it.
struct RouterRecordingExit : AppExit
{
    int asked = 0;
    void exit() override { ++asked; }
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

    // The settings list and its pages are reachable by path, by the value a tile pushes and
    // back again.
    void settingsRoutes()
    {
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        QVERIFY(!f.signIn());
        auto router = makeAppRouter();
        router->replacePath(QStringLiteral("/"));
        router->pushPath(QStringLiteral("/settings"));
        QVERIFY(qobject_cast<SettingsPage *>(router->currentPage()));
        router->pushPath(QStringLiteral("/settings/dev_tools"));
        auto *page = qobject_cast<SettingPage *>(router->currentPage());
        QVERIFY(page);
        QCOMPARE(page->page(), QString("dev_tools"));
        QVERIFY(page->found());
        QVERIFY(router->canPop());
        router->pop();
        QVERIFY(qobject_cast<SettingsPage *>(router->currentPage()));
        router->pushPath(QStringLiteral("/settings/nosuch"));
        page = qobject_cast<SettingPage *>(router->currentPage());
        QVERIFY(page);
        QVERIFY(!page->found());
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

    // A route whose screen is missing still gets a page in the page frame with its title and
    // a way back, never a bare view.
    void everyRouteHasAPage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("unmapped");
        QTest::addColumn<QString>("title");
        QTest::newRow("no page in the map") << "/settings"
                                            << "SettingsRoute"
                                            << "SettingsRoute";
    }
    void everyRouteHasAPage()
    {
        QFETCH(QString, path);
        QFETCH(QString, unmapped);
        QFETCH(QString, title);
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        QVERIFY(!f.signIn());
        std::shared_ptr<AppRouter> router = makeAppRouter();
        Navigator::setInstance(router);
        router->setPage(QStringLiteral("ServicesRoute"), [](const Route &) { return new QWidget; });
        if (!unmapped.isEmpty())
            router->setPage(unmapped, {});
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(router->view());
        router->replacePath(QStringLiteral("/"));
        router->pushPath(path);
        auto *page = qobject_cast<NotBuiltPage *>(router->currentPage());
        QVERIFY(page);
        QCOMPARE(page->title(), title);
        QVERIFY(page->findChild<AppContainer *>());
        window.resize(640, 480);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TitleBarIcon *back = page->frame()->topBar()->backButton();
        QTRY_VERIFY(back->isVisible());
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_COMPARE(router->stack().size(), 1);
        QCOMPARE(router->currentPath(), QString("/calendar"));
    }

    // The event and invitation routes show their own screens.
    void eventRoutesShowTheirPages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("pageClass");
        QTest::newRow("event") << "/event/12"
                               << "CalendarEventPage";
        QTest::newRow("invites") << "/invites"
                                 << "InvitesPage";
    }
    void eventRoutesShowTheirPages()
    {
        QFETCH(QString, path);
        QFETCH(QString, pageClass);
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        QVERIFY(!f.signIn());
        std::shared_ptr<AppRouter> router = makeAppRouter();
        Navigator::setInstance(router);
        router->setPage(QStringLiteral("ServicesRoute"), [](const Route &) { return new QWidget; });
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(router->view());
        router->replacePath(QStringLiteral("/"));
        router->pushPath(path);
        QVERIFY(router->currentPage());
        QCOMPARE(QString::fromLatin1(router->currentPage()->metaObject()->className()), pageClass);
    }

    // Esc, Alt+Left, the Back key and the mouse's back button pop a page that lies over
    // another; at the bottom of the stack, over a dialog and while a key repeats they do not,
    // and an open menu closes before any page goes.
    void backKeys_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("pagesAfter");
        for (const char *way : {"esc", "alt+left", "back key", "mouse back"})
            QTest::newRow(way) << way << "page" << 1;
        QTest::newRow("plain left") << "left"
                                    << "page" << 2;
        QTest::newRow("shift+esc") << "shift+esc"
                                   << "page" << 2;
        QTest::newRow("repeated esc") << "repeated esc"
                                      << "page" << 2;
        QTest::newRow("bottom of the stack") << "esc"
                                             << "root" << 1;
        QTest::newRow("dialog open") << "esc"
                                     << "dialog" << 2;
        QTest::newRow("menu open") << "alt+left"
                                   << "menu" << 2;
    }
    void backKeys()
    {
        QFETCH(QString, way);
        QFETCH(QString, state);
        QFETCH(int, pagesAfter);
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        QVERIFY(!f.signIn());
        MMenuController menu;
        Registry::put<MMenuController>(&menu);
        auto router = makeAppRouter();
        router->setPage(QStringLiteral("ServicesRoute"), [](const Route &) { return new QWidget; });
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(router->view());
        window.resize(640, 480);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        router->replacePath(QStringLiteral("/"));
        if (state != QLatin1String("root"))
            router->pushPath(QStringLiteral("/toolbox"));
        QFuture<QVariant> dialog;
        if (state == QLatin1String("dialog")) {
            auto *card = new QWidget;
            card->setFixedSize(200, 100);
            dialog = DialogHost::open(router->currentPage(), card);
            QTRY_VERIFY(DialogHost::of(&window)->topDialog());
        }
        if (state == QLatin1String("menu"))
            menu.setValue(MenuType::avatar);
        QWidget *target = router->currentPage()->findChild<StyledText *>();
        if (!target)
            target = router->currentPage();
        if (way == QLatin1String("mouse back")) {
            QTest::mousePress(target, Qt::BackButton);
        } else {
            Qt::Key key = Qt::Key_Escape;
            Qt::KeyboardModifiers modifiers = Qt::NoModifier;
            if (way == QLatin1String("alt+left") || way == QLatin1String("left"))
                key = Qt::Key_Left;
            if (way == QLatin1String("alt+left"))
                modifiers = Qt::AltModifier;
            if (way == QLatin1String("shift+esc"))
                modifiers = Qt::ShiftModifier;
            if (way == QLatin1String("back key"))
                key = Qt::Key_Back;
            QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(),
                            way == QLatin1String("repeated esc"));
            QApplication::sendEvent(target, &press);
        }
        QCOMPARE(router->stack().size(), pagesAfter);
        if (state == QLatin1String("menu"))
            QCOMPARE(menu.value(), MenuType::none);
        // Nothing more happens later either.
        QTest::qWait(20);
        QCOMPARE(router->stack().size(), pagesAfter);
    }

    // A page left with Esc gives the keyboard back to the control of the page below that
    // opened it (the second of three), not to that page's first control; opened from a row of
    // a menu that control opened (the account menu's "Settings"), back to that control, as the
    // row has gone with its menu; opened by a click on a control that takes no focus from the
    // pointer (a card) while the keyboard rested on another, back to the control clicked.
    void theWayBackGivesTheKeyboardBack_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<bool>("clicked");
        QTest::newRow("from a control of the page") << false << false;
        QTest::newRow("from a row of its menu") << true << false;
        QTest::newRow("by a click, the keyboard elsewhere") << false << true;
    }
    void theWayBackGivesTheKeyboardBack()
    {
        QFETCH(bool, fromMenu);
        QFETCH(bool, clicked);
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        QVERIFY(!f.signIn());
        MMenuController menu;
        Registry::put<MMenuController>(&menu);
        auto router = makeAppRouter();
        QPointer<QPushButton> opener;
        QPointer<QWidget> menuView;
        router->setPage(QStringLiteral("ServicesRoute"), [&](const Route &) {
            auto *page = new QWidget;
            auto *column = new QVBoxLayout(page);
            for (const char *name : {"first", "opener", "third"}) {
                auto *button = new QPushButton(QString::fromLatin1(name));
                button->setObjectName(QString::fromLatin1(name));
                column->addWidget(button);
            }
            opener = page->findChild<QPushButton *>(QStringLiteral("opener"));
            menuView = new QWidget(page);
            new QVBoxLayout(menuView);
            menuView->layout()->addWidget(new QPushButton(QStringLiteral("Settings")));
            menuView->hide();
            return page;
        });
        router->setPage(QStringLiteral("InvitesPages"), [](const Route &) {
            auto *page = new QWidget;
            new QVBoxLayout(page);
            page->layout()->addWidget(new QPushButton(QStringLiteral("Back")));
            return page;
        });
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(router->view());
        window.resize(640, 480);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        router->replacePath(QStringLiteral("/"));
        QTRY_VERIFY(opener && opener->isVisible());
        FocusTrap trap(&window);
        if (clicked) {
            opener->setFocusPolicy(Qt::TabFocus);
            window.findChild<QWidget *>(QStringLiteral("first"))->setFocus(Qt::TabFocusReason);
            QTest::mouseClick(opener, Qt::LeftButton);
        } else {
            opener->setFocus(Qt::TabFocusReason);
        }
        if (fromMenu) {
            menuView->show();
            trap.enter(menuView);
            QTRY_VERIFY(QApplication::focusWidget() &&
                        menuView->isAncestorOf(QApplication::focusWidget()));
        }
        router->pushPath(QStringLiteral("/invites"));
        // The menu goes once the page is open, as the menu layer hears of it on a later turn.
        if (fromMenu) {
            trap.leave();
            RetiredViews::retire(menuView);
        }
        QVERIFY(!opener->isVisible());
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(router->stack().size(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), opener.data());
    }

    // A page opens with the keyboard where its person goes first: the control it asks for,
    // else its first control below the bar, else the bar's first one that does not leave; never
    // on Back, where the toolkit's own choice along the tab chain put it.
    void anEnteredPageOpensWhereItsPersonGoesFirst_data()
    {
        QTest::addColumn<bool>("barAction");
        QTest::addColumn<bool>("body");
        QTest::addColumn<bool>("field");
        QTest::addColumn<QString>("focused");
        QTest::newRow("the field it asks for") << true << true << true << "message";
        QTest::newRow("its first content") << true << true << false << "first";
        QTest::newRow("a bar's action") << true << false << false << "barAction";
        QTest::newRow("nothing but Back") << false << false << false << "";
    }
    void anEnteredPageOpensWhereItsPersonGoesFirst()
    {
        QFETCH(bool, barAction);
        QFETCH(bool, body);
        QFETCH(bool, field);
        QFETCH(QString, focused);
        FocusRouter r;
        QVERIFY(r.start(
            [=](AppRouter *router) { return routerFocusPage(router, barAction, body, field); }));
        QWidget *page = r.page();
        QWidget *back = page->findChild<QWidget *>(QStringLiteral("back"));
        if (focused.isEmpty()) {
            // The keyboard leaves Back, and stays nowhere on the page.
            QTRY_VERIFY(QApplication::focusWidget() != back);
            QVERIFY(!QApplication::focusWidget() ||
                    !page->isAncestorOf(QApplication::focusWidget()));
        } else {
            QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                     : QString(),
                         focused);
        }
        // And stays there: nothing moves it later.
        QTest::qWait(50);
        QVERIFY(QApplication::focusWidget() != back);
    }

    // A page whose controls end the session or the program (Profile's "Log Out", the Session
    // tool's buttons) opens with the keyboard on none of them: the keys of a person who opened
    // it from the keyboard (Account menu, Return, Return, Return) end nothing.
    void aPageDoesNotOpenOnWhatEndsTheSession_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("ending");
        QTest::newRow("Profile") << "/settings/prolfile" << QStringList{"Log Out"};
        QTest::newRow("the Session tool")
            << "/toolbox/session" << QStringList{"Kill session and Exit Program", "Kill session"};
    }
    void aPageDoesNotOpenOnWhatEndsTheSession()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, ending);
        auto exit = std::make_shared<RouterRecordingExit>();
        AppExit::setInstance(exit);
        FocusRouter r;
        QVERIFY(r.start({}, path));
        const auto nameOf = [](QWidget *control) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            return accessible ? accessible->text(QAccessible::Name) : QString();
        };
        // Once its controls are there, the page's start control is none of those.
        QTRY_VERIFY(std::all_of(ending.cbegin(), ending.cend(), [&](const QString &name) {
            const QList<QWidget *> chain = FocusTrap::chain(r.page());
            return std::any_of(chain.cbegin(), chain.cend(),
                               [&](QWidget *control) { return nameOf(control) == name; });
        }));
        QWidget *start = PageFocus::startIn(r.page());
        QVERIFY2(!start || !ending.contains(nameOf(start)), qPrintable(nameOf(start)));
        // Keys typed as the page opens, after its turns to settle where the keyboard goes.
        QTest::qWait(50);
        // A sign-out begins a new session at once, before its work is done.
        const quint64 session = Corvane::instance().sessionGeneration();
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Return})
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &r.window,
                            key);
        QTest::qWait(50);
        QCOMPARE(r.router->stack().size(), 2);
        QCOMPARE(Corvane::instance().sessionGeneration(), session);
        QVERIFY(Corvane::instance().user());
        QVERIFY(r.f.service.commandRequests(QStringLiteral("login.logout")).isEmpty());
        QCOMPARE(exit->asked, 0);
    }

    // A page with no control of its own opens with the keyboard on its first named element, its
    // title (which a screen reader reads), never on the developer's floating buttons over it or
    // on a pane without a name.
    void aPageWithoutControlsOpensOnItsTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("focused");
        QTest::newRow("Problems") << "/settings/problems"
                                  << "Problems";
        QTest::newRow("Audio") << "/toolbox/audio"
                               << "Audio";
        QTest::newRow("Info") << "/toolbox/info"
                              << "Info";
        QTest::newRow("Rich Text") << "/toolbox/rich_text"
                                   << "Rich Text";
        QTest::newRow("Parts, without a bar") << "/toolbox/parts"
                                              << "This is a test";
    }
    void aPageWithoutControlsOpensOnItsTitle()
    {
        QFETCH(QString, path);
        QFETCH(QString, focused);
        Settings::instance().setShowDevFloatingTextButton(true);
        const auto hideButtons =
            qScopeGuard([] { Settings::instance().setShowDevFloatingTextButton(false); });
        FocusRouter r;
        QVERIFY(r.start({}, path));
        const auto focusedName = [] {
            QWidget *focus = QApplication::focusWidget();
            QAccessibleInterface *accessible =
                focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
            return accessible ? accessible->text(QAccessible::Name) : QString();
        };
        QTRY_COMPARE(focusedName(), focused);
        QVERIFY(r.page()->isAncestorOf(QApplication::focusWidget()));
        // And stays there.
        QTest::qWait(50);
        QCOMPARE(focusedName(), focused);
    }

    // Back answers Space and Return only when a person put the keyboard on it, not when the
    // keyboard merely landed there.
    void backAnswersKeysOnlyWhenAPersonPutTheFocusThere_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("landed, Space") << int(Qt::OtherFocusReason) << int(Qt::Key_Space) << false;
        QTest::newRow("landed, Return")
            << int(Qt::OtherFocusReason) << int(Qt::Key_Return) << false;
        QTest::newRow("Tab, Space") << int(Qt::TabFocusReason) << int(Qt::Key_Space) << true;
        QTest::newRow("Shift+Tab, Return")
            << int(Qt::BacktabFocusReason) << int(Qt::Key_Return) << true;
        QTest::newRow("click, Space") << int(Qt::MouseFocusReason) << int(Qt::Key_Space) << true;
    }
    void backAnswersKeysOnlyWhenAPersonPutTheFocusThere()
    {
        QFETCH(int, reason);
        QFETCH(int, key);
        QFETCH(bool, leaves);
        FocusRouter r;
        QVERIFY(
            r.start([](AppRouter *router) { return routerFocusPage(router, true, true, false); }));
        auto *back = r.page()->findChild<QWidget *>(QStringLiteral("back"));
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != back);
        back->setFocus(Qt::FocusReason(reason));
        QCOMPARE(QApplication::focusWidget(), back);
        QTest::keyClick(back, Qt::Key(key));
        QCOMPARE(r.router->stack().size(), leaves ? 1 : 2);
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
