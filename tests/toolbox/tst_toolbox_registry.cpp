/*
 * Checks the toolbox from its registry up to the router. The expected tools stand in one table,
 * which is compared with the entries that ToolboxIndex::init makes, with the rows of the list page
 * and with the pages opened by route. The registry is shared by the whole process, so cases depend
 * on it being emptied between them; some fill it themselves and others leave that to the page.
 * Navigation is checked twice, against a recording navigator for the list and with a real router
 * and window for the page of an unknown tool.
 */
#include "pages/parts/not_found_page.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "pages/toolbox/log/example.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "pages/toolbox/tool_page.h"
#include "pages/toolbox/toolbox_index.h"
#include "pages/toolbox/toolbox_page.h"
#include "router/app_pages.h"
#include "router/app_router.h"
#include "router/auth_guard.h"
#include "router/default_service_guard.h"
#include "support/accessible_tree.h"
#include "support/process_state.h"
#include "support/recording_navigator.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/services/services.h"
#include "utils/settings/settings.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/controls/title_bar_icon.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/provider.h"

#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// The fill list as the toolbox shows it: name, route, listed.
struct ToolboxTool
{
    const char *name;
    const char *route;
    // False for a tool that has an entry and opens by its route but gets no row on the list page.
    bool listed;
};

// The order counts: fillList compares entry by entry at the same index, and listTwice compares the
// row names in sequence. A new tool has to be put at the same place here as in the fill.
const ToolboxTool toolboxTools[] = {
    {"Upload Test", "upload", true},
    {"Text Editor Test", "texteditor", true},
    {"Thrumlet", "thrumlet_test", true},
    {"Log Table", "log_table", true},
    {"Internal Debug", "internal_debug", true},
    {"SVG Feature Test", "svg_feature_test", true},
    {"Audio", "audio", true},
    {"Widgets", "widgets", true},
    {"Cookies", "cookie_test", true},
    {"Parts", "parts", true},
    {"Test Crash", "test_crash", true},
    {"Session", "session", true},
    {"Rich Text", "rich_text", true},
    {"SVGs", "svgs", true},
    {"Daily View Example", "daily_view_example", true},
    {"Figma", "figma", true},
    {"Work - Quick tests", "work", true},
    {"Test Store Update", "test_store_update", true},
    {"Notifications", "notifications", true},
    {"DateTime", "datetime", true},
    {"Android Timed Background Task", "android_timed_background_task", false},
    {"Database Viewer", "database_viewer", false},
    {"Info", "info", true},
    {"Key Values Display", "keyvalues", true},
    {"Timers", "timers", true},
    {"Upload Database", "upload-database", true},
    {"Page View", "page_view", true},
    {"Scroll Demo", "scroll_demo", true},
    {"Delay specific Corvane Commands", "debug_tools", true},
    {"Login Test", "login_test", true},
};
// Thirty entries, two of them not listed, which gives the 28 rows that the list page cases wait
// for.
constexpr int toolboxToolCount = int(std::size(toolboxTools));

// Names in the order of the rows; a row carries its tool's name as object name, which is also how
// a row is found for a click.
QStringList toolboxRowNames(const ToolboxPage &page)
{
    QStringList names;
    for (const QWidget *row : page.rows())
        names << row->objectName();
    return names;
}

} // namespace

// The toolbox's registry, its fill list, the list page and the page of "/toolbox/:page".
class TestToolboxRegistry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init()
    {
        SessionFixture::provideSettings();
        // The log table reads the shared database; it should not pick up during a case.
        toolbox::log::Example::setPickUpInterval(std::chrono::hours(1));
    }
    void cleanup() { ProcessState::reset(); }

    void fillList_data()
    {
        // The index is a column of its own, so a tool that is present but in the wrong place fails
        // its row.
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("listed");
        for (int at = 0; at < toolboxToolCount; ++at) {
            const ToolboxTool &tool = toolboxTools[at];
            QTest::newRow(tool.name) << at << tool.name << tool.route << tool.listed;
        }
    }
    void fillList()
    {
        QFETCH(int, at);
        QFETCH(QString, name);
        QFETCH(QString, route);
        QFETCH(bool, listed);
        ToolboxIndex::init();
        const auto all = ToolboxData::list();
        // Compared before the access by index: a failed QCOMPARE leaves the function, so a short
        // list is reported here and is not read past its end.
        QCOMPARE(all.size(), toolboxToolCount);
        const auto &entry = all.at(at);
        QCOMPARE(entry->name(), name);
        QCOMPARE(entry->route(), route);
        QCOMPARE(entry->isListed(), listed);
        // Looking up by route must give the very entry found at this index. If a later one had
        // taken the same route, the map would return that one instead.
        QCOMPARE(ToolboxData::find(route), entry);
    }

    // Every tool is found under its own route: no later entry hides an earlier one.
    void routesAreUnique()
    {
        ToolboxIndex::init();
        // A set drops duplicates, so its size reaches thirty only if no two entries share a route.
        QSet<QString> routes;
        for (const auto &entry : ToolboxData::list())
            routes.insert(entry->route());
        QCOMPARE(routes.size(), toolboxToolCount);
    }

    void derivedRoutes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("route");
        QTest::newRow("one word") << "DateTime"
                                  << "datetime";
        QTest::newRow("blanks") << "Android Timed Background Task"
                                << "android_timed_background_task";
        // Blanks are replaced one for one and not merged: the two between the words become two
        // underscores.
        QTest::newRow("two blanks") << "Two  Words"
                                    << "two__words";
        // Only blanks and capitals change, so a derived route would keep the dash. The real tool
        // of this name is listed with the route "work" instead, which shows that a given route
        // replaces the derived one.
        QTest::newRow("dash stays") << "Work - Quick tests"
                                    << "work_-_quick_tests";
    }
    void derivedRoutes()
    {
        QFETCH(QString, name);
        QFETCH(QString, route);
        const auto entry = ToolboxData::create(name, {});
        QCOMPARE(entry->route(), route);
        // An entry created with an empty second argument has no builder to offer.
        QVERIFY(!entry->getBuilder(nullptr));
    }

    // A later entry with the same route wins the map; the list keeps both.
    void sameRouteTwice()
    {
        // "Timers" is lowered to "timers", so both names arrive at the same route although they
        // differ in case.
        const auto first = ToolboxData::create(QStringLiteral("Timers"), {});
        const auto second = ToolboxData::create(QStringLiteral("timers"), {});
        QCOMPARE(ToolboxData::list().size(), 2);
        QCOMPARE(ToolboxData::find(QStringLiteral("timers")), second);
    }

    // Each opening of the list fills the registry anew: thirty entries, not sixty.
    void listTwice()
    {
        auto navigator = RecordingNavigator::install();
        {
            // The first page is destroyed at the end of this block, but the entries it made stay
            // in the registry and are still there when the second page opens.
            ToolboxPage first;
            first.show();
            QTRY_COMPARE(first.rows().size(), 28);
        }
        ToolboxPage second;
        second.show();
        QTRY_COMPARE(second.rows().size(), 28);
        // The rows alone would not prove the point; the registry itself is counted as well,
        // including the two unlisted tools.
        QCOMPARE(ToolboxData::list().size(), toolboxToolCount);
        QStringList listed;
        for (const ToolboxTool &tool : toolboxTools) {
            if (tool.listed)
                listed << tool.name;
        }
        QCOMPARE(toolboxRowNames(second), listed);
        QCOMPARE(second.frame()->topBar()->title(), QString("Toolbox"));
    }

    // In a small window the rows below its edge, and the lines between them, are not told to
    // assistive technology as showing.
    void rowsOutOfSightAreNotShowing()
    {
        auto navigator = RecordingNavigator::install();
        ToolboxPage page;
        page.resize(600, 450);
        page.show();
        // The window must really be on the screen, as the case is about what can be seen of the
        // rows.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_COMPARE(page.rows().size(), 28);
        // Makes sure that the window is small enough for the case: the last row has to lie wholly
        // out of sight, or the check below would prove nothing.
        QTRY_VERIFY(AccessibleTree::seenPart(page.rows().last()).isEmpty());
        // Joined to one text, so that a failure prints what was wrongly told instead of a bare
        // count.
        QCOMPARE(AccessibleTree::toldOutOfSight(&page).join(QStringLiteral(", ")), QString());
    }

    // The list follows the preferences: a tool whose test reads them appears when they change.
    void listFollowsSettings()
    {
        auto navigator = RecordingNavigator::install();
        Settings &settings = Settings::instance();
        // Switched off first, so that the tool added below starts hidden whatever the preference
        // was before.
        settings.setShowToolbox(false);
        ToolboxPage page;
        page.show();
        QTRY_COMPARE(page.rows().size(), 28);
        // Created after the page has filled the registry, since a page that opens fills it anew.
        // The entry goes to the end of the list, hence the check of the last row.
        ToolboxData::create(QStringLiteral("While shown"), {},
                            {.shouldShow = [] { return Settings::instance().showToolbox(); }});
        // Only the preference changes here; the page is not reopened. The count must go from 28 to
        // 29 and, when the preference is taken back, to 28 again.
        settings.setShowToolbox(true);
        QTRY_COMPARE(page.rows().size(), 29);
        QCOMPARE(page.rows().last()->objectName(), QString("While shown"));
        settings.setShowToolbox(false);
        QTRY_COMPARE(page.rows().size(), 28);
    }

    void tapPushesTheToolsRoute_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("given route") << "Thrumlet"
                                     << "/toolbox/thrumlet_test";
        QTest::newRow("derived route") << "Log Table"
                                       << "/toolbox/log_table";
        QTest::newRow("route with a dash") << "Upload Database"
                                           << "/toolbox/upload-database";
    }
    void tapPushesTheToolsRoute()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        auto navigator = RecordingNavigator::install();
        ToolboxPage list;
        list.show();
        QTRY_COMPARE(list.rows().size(), 28);
        // A missing row gives null, which the next check catches before the click.
        auto *row = list.findChild<InkWell *>(name);
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);
        QTRY_COMPARE(navigator->pushed.size(), 1);
        const Route &pushed = navigator->pushed[0];
        QCOMPARE(pushed.name, QString("ToolboxPageRoute"));
        QCOMPARE(pushed.path, path);
        // "/toolbox/" has nine characters, so "/toolbox/log_table" leaves "log_table", the value
        // expected for the page parameter.
        QCOMPARE(pushed.params.value(QStringLiteral("page")), path.mid(9));
    }

    // "/toolbox/:page" opened directly, before the list: the page fills the registry itself.
    void toolPageBeforeTheList_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("page");
        QTest::newRow("log table") << "log_table"
                                   << "LogTable";
        QTest::newRow("hidden database viewer") << "database_viewer"
                                                << "DatabaseViewer";
        QTest::newRow("not listed on the desktop") << "android_timed_background_task"
                                                   << "AndroidAlarmExample";
        QTest::newRow("work, by its given route") << "work"
                                                  << "WorkExample";
        // An empty page name stands for a route that is not found; the test then expects the
        // message instead of a tool.
        QTest::newRow("unknown") << "nope"
                                 << "";
        // Routes are compared with their case, so the capital is enough to miss "log_table".
        QTest::newRow("case differs") << "Log_table"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void toolPageBeforeTheList()
    {
        QFETCH(QString, route);
        QFETCH(QString, page);
        // The precondition of the case: with entries left over from another case it could not show
        // that the page fills the registry itself.
        QVERIFY(ToolboxData::isEmpty());
        // Through the page map, as the router builds it.
        std::unique_ptr<QWidget> built(
            AppPages::pageMap().value(QStringLiteral("ToolboxPageRoute"))(ToolboxPageRoute(route)));
        auto *shown = qobject_cast<ToolPage *>(built.get());
        QVERIFY(shown);
        QCOMPARE(ToolboxData::list().size(), toolboxToolCount);
        QCOMPARE(shown->found(), !page.isEmpty());
        if (page.isEmpty()) {
            auto *text = qobject_cast<StyledText *>(shown->content());
            QVERIFY(text);
            // The message repeats the route as it was asked for, "Cannot find page nope" for
            // instance; for the empty route nothing follows the last blank.
            QCOMPARE(text->text(), QStringLiteral("Cannot find page ") + route);
            return;
        }
        QCOMPARE(shown->content()->objectName(), page);
    }

    void listPageFromThePageMap()
    {
        // The page map hands out a bare widget without a parent, so the test takes ownership of
        // it.
        std::unique_ptr<QWidget> built(
            AppPages::pageMap().value(QStringLiteral("ToolboxRoute"))(ToolboxRoute()));
        QVERIFY(qobject_cast<ToolboxPage *>(built.get()));
    }

    // The list's back arrow goes back through the navigator.
    void backArrows()
    {
        auto navigator = RecordingNavigator::install();
        // Put directly into the record, so that a route already lies below when the list is built
        // and its back arrow has somewhere to go.
        navigator->pushed.append(ServicesRoute());
        ToolboxPage list;
        list.show();
        TitleBarIcon *back = list.frame()->topBar()->backButton();
        QVERIFY(back->isVisible());
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_COMPARE(navigator->pops, 1);
    }

    // The page of an unknown tool has no title bar: in the application's window the keyboard
    // and the mouse's back button leave it, but only while a route lies below.
    void notFoundPageLeaves_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("routeBelow");
        QTest::addColumn<int>("pagesAfter");
        // The last column is the stack size after the input. With a route below there are two
        // pages, so leaving gives 1 and staying gives 2; with nothing below the single page stays
        // and the size is 1.
        QTest::newRow("Esc") << "esc" << true << 1;
        QTest::newRow("Alt+Left") << "altLeft" << true << 1;
        QTest::newRow("mouse back button") << "mouseBack" << true << 1;
        QTest::newRow("Left alone does nothing") << "left" << true << 2;
        QTest::newRow("nothing below") << "esc" << false << 1;
    }
    void notFoundPageLeaves()
    {
        QFETCH(QString, how);
        QFETCH(bool, routeBelow);
        QFETCH(int, pagesAfter);
        SessionFixture f;
        f.scriptSignIn();
        f.start();
        // signIn returns an error or nothing, so an empty result is success. It comes before the
        // router, whose guards are built on the session and the settings.
        QVERIFY(!f.signIn());
        AppRouter router(
            std::make_shared<AuthGuard>(&Corvane::instance()),
            std::make_shared<DefaultServiceGuard>(&Settings::instance(), &Services::instance()));
        // A plain widget stands in for the services page, so that the case does not have to build
        // the real one.
        router.setPage(QStringLiteral("ServicesRoute"), [](const Route &) { return new QWidget; });
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(router.view());
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // replacePath leaves one page on the stack and pushPath adds the second; the other branch
        // starts with the unknown tool as the only page.
        if (routeBelow) {
            router.replacePath(QStringLiteral("/"));
            router.pushPath(QStringLiteral("/toolbox/nope"));
        } else {
            router.replacePath(QStringLiteral("/toolbox/nope"));
        }
        // The cast gives null if a guard has led to some other page, and the case ends at the
        // check.
        auto *page = qobject_cast<ToolPage *>(router.currentPage());
        QVERIFY(page);
        QVERIFY(!page->found());
        // The input goes to the content inside the page, not to the page itself, so it has to be
        // handled further out to have an effect.
        QWidget *inside = page->content();
        // Only the press is sent, so the page has to leave on the press and not wait for the
        // release.
        if (how == QLatin1String("mouseBack"))
            QTest::mousePress(inside, Qt::BackButton);
        else if (how == QLatin1String("altLeft"))
            QTest::keyClick(inside, Qt::Key_Left, Qt::AltModifier);
        else if (how == QLatin1String("left"))
            QTest::keyClick(inside, Qt::Key_Left);
        else
            QTest::keyClick(inside, Qt::Key_Escape);
        // Compared at once and not awaited: the stack must already have changed when the input
        // call returns.
        QCOMPARE(router.stack().size(), pagesAfter);
    }
};

CORVANE_TEST_MAIN(TestToolboxRegistry)

#include "tst_toolbox_registry.moc"
