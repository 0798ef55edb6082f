/*
 * Exercises the process-wide settings registry from three sides: filling it, listing it as tiles
 * and resolving a single route to a page. SettingsIndex::init() fills it directly, while
 * SettingsPage and SettingPage fill it themselves when opened, so tests of those two never call
 * it. Since SettingData is shared state, cleanup() empties it after each test row, and init()
 * provides settings and a new service double before the next. Tests that tap a tile first install
 * a recording navigator and URL opener, then read from these whether the tap pushed a route or
 * opened an address.
 */
#include "pages/settings/dev_tools.h"
#include "pages/settings/display_page.h"
#include "pages/settings/preference_page.h"
#include "pages/settings/problems.h"
#include "pages/settings/profile_page.h"
#include "pages/settings/scale_page.h"
#include "pages/settings/setting_data.h"
#include "pages/settings/setting_page.h"
#include "pages/settings/settings_index.h"
#include "pages/settings/settings_page.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "pages/settings/version_example.h"
#include "support/accessible_tree.h"
#include "support/process_state.h"
#include "support/recording_navigator.h"
#include "support/recording_url_opener.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/service_config.h"
#include "utils/settings/settings.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/controls/title_bar_icon.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/provider.h"

#include <QTest>

#include "test_registry.h"

namespace {

// The order counts: this is compared as a list with both the registry and the tiles shown, so a
// moved entry fails just as a missing one does.
const QStringList registryNames = {
    "Profile", "Preferences", "Display",        "Problems",
    "Scale",   "Dev tools",   "Privacy Policy", "About the Corvane App"};

// Reads the names in the order SettingData::all() gives them, without sorting, so that a
// comparison also checks the order of registration.
QStringList registeredNames()
{
    QStringList names;
    for (const auto &entry : SettingData::all())
        names << entry->name();
    return names;
}

} // namespace

// The settings registry, the list that shows it and the page of "/settings/:page".
class TestSettingsRegistry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Qt Test runs this before every data row, not once per test function, so each row has its own
    // service double.
    void init()
    {
        SessionFixture::provideSettings();
        // Pages that reach the service (the version page) reach the double.
        m_service = std::make_unique<FakeService>();
        m_service->pointClientHere();
    }
    // Qt Test runs this after a failed row too. The double goes last, so it still exists while the
    // registry and the process state are being reset.
    void cleanup()
    {
        SettingData::clear();
        ProcessState::reset();
        m_service.reset();
    }

    void defaultRoutes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("route");
        QTest::newRow("one word") << "Preferences"
                                  << "preferences";
        QTest::newRow("two words") << "Dev tools"
                                   << "dev_tools";
        QTest::newRow("capitals") << "About the Corvane App"
                                  << "about_the_corvane_app";
        // Each blank becomes its own underscore: "Two  Words" gives "two__words", as runs of
        // blanks are not collapsed.
        QTest::newRow("two blanks") << "Two  Words"
                                    << "two__words";
    }
    void defaultRoutes()
    {
        QFETCH(QString, name);
        QFETCH(QString, route);
        // An entry created from a name alone derives its route from it, is found under that route
        // at once, and has no page builder.
        const auto entry = SettingData::create(name);
        QCOMPARE(entry->route(), route);
        QCOMPARE(SettingData::find(route), entry);
        QVERIFY(!entry->getBuilder(nullptr));
    }

    // A later entry with the same route wins the map; the list keeps both.
    void sameRouteTwice()
    {
        // "Scale" is lowered to "scale" and "scale" stays as it is, so two different names meet at
        // one route.
        const auto first = SettingData::create(QStringLiteral("Scale"));
        const auto second = SettingData::create(QStringLiteral("scale"));
        QCOMPARE(SettingData::all().size(), 2);
        QCOMPARE(SettingData::find(QStringLiteral("scale")), second);
    }

    void fillOrder()
    {
        // Must come before the fill is checked: init() has pointed the client at the double, and
        // the expected privacy route below carries this host instead.
        ServiceConfig::setWebUrl(QUrl(QStringLiteral("https://www.corvane.example")));
        SettingsIndex::init();
        QCOMPARE(registeredNames(), registryNames);
        QStringList routes;
        for (const auto &entry : SettingData::all())
            routes << entry->route();
        // Most routes follow the default rule, "Dev tools" giving "dev_tools". The first does not:
        // "Profile" would give "profile", so its entry names its route itself, and the privacy
        // entry has a full address for one.
        QCOMPARE(routes, QStringList({"prolfile", "preferences", "display", "problems", "scale",
                                      "dev_tools",
                                      "https://www.corvane.example/vwiki.cgi?mode=previewSynd&"
                                      "uuid=ZP3MX8WRKE5JB2NRC7WYU4HDLS6F",
                                      "about_the_corvane_app"}));
        // Only the privacy policy is a web address without a page.
        for (const auto &entry : SettingData::all()) {
            // Compares two booleans, so it fails both when a page entry lacks its page and when
            // the privacy entry gains one.
            QCOMPARE(bool(entry->pageRoute()), entry->name() != QLatin1String("Privacy Policy"));
            QVERIFY(!entry->description());
        }
    }

    // In a low window the tiles below its edge, and what lies between them, are not told to
    // assistive technology as showing.
    void tilesOutOfSightAreNotShowing()
    {
        SettingsPage page;
        // At 250 pixels high the window cannot show all eight tiles, which is the state this test
        // needs.
        page.resize(600, 250);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_COMPARE(page.tiles().size(), 8);
        // Establishes the precondition: with the last tile in sight, the check that follows could
        // pass without testing anything.
        QTRY_VERIFY(AccessibleTree::seenPart(page.tiles().last()).isEmpty());
        // Joining the list and comparing it with an empty string makes a failure print the
        // offending elements.
        QCOMPARE(AccessibleTree::toldOutOfSight(&page).join(QStringLiteral(", ")), QString());
    }

    // Each opening of the list fills the registry anew.
    void listTwice()
    {
        {
            // The inner scope destroys the first list before the second is made, but the registry
            // is not cleared in between. A second fill that only appended would leave 16 entries
            // instead of 8.
            SettingsPage first;
            first.show();
            QTRY_COMPARE(first.tiles().size(), 8);
        }
        SettingsPage second;
        second.show();
        QTRY_COMPARE(second.tiles().size(), 8);
        QCOMPARE(SettingData::all().size(), 8);
        QStringList shown;
        for (QWidget *tile : second.tiles())
            shown << tile->objectName();
        QCOMPARE(shown, registryNames);
    }

    // An empty page column means that the route must not be found. The "case differs" row shows
    // that lookup is case-sensitive: "dev_tools" has a page, "Dev_tools" has none.
    void routesToPages_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("page");
        QTest::newRow("profile") << "prolfile"
                                 << "ProfilePage";
        QTest::newRow("preferences") << "preferences"
                                     << "PreferencePage";
        QTest::newRow("display") << "display"
                                 << "DisplayPage";
        QTest::newRow("problems") << "problems"
                                  << "Problems";
        QTest::newRow("scale") << "scale"
                               << "ScalePage";
        QTest::newRow("dev tools") << "dev_tools"
                                   << "DevTools";
        QTest::newRow("version") << "about_the_corvane_app"
                                 << "VersionExample";
        QTest::newRow("case differs") << "Dev_tools"
                                      << "";
        QTest::newRow("unknown") << "nosuch"
                                 << "";
        QTest::newRow("privacy has no page") << PrivacyPolicy::address() << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void routesToPages()
    {
        QFETCH(QString, route);
        QFETCH(QString, page);
        // Opened directly, before the list: the page fills the registry itself.
        QVERIFY(SettingData::isEmpty());
        // The constructor alone fills the registry and resolves the route; the page is never shown
        // here, so nothing has to be waited for.
        SettingPage shown(route);
        QCOMPARE(SettingData::all().size(), 8);
        QCOMPARE(shown.found(), !page.isEmpty());
        if (page.isEmpty()) {
            auto *text = qobject_cast<StyledText *>(shown.content());
            QVERIFY(text);
            // The message repeats the route exactly as given, so "nosuch" reads "Cannot find page
            // nosuch" and an empty route leaves just the prefix with its trailing blank.
            QCOMPARE(text->text(), QStringLiteral("Cannot find page ") + route);
        } else {
            QCOMPARE(shown.content()->objectName(), page);
        }
    }

    void tapsOpenPages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("dev tools") << "Dev tools"
                                   << "/settings/dev_tools";
        QTest::newRow("version") << "About the Corvane App"
                                 << "/settings/about_the_corvane_app";
        // The row reads "Profile" but keeps the route links already use.
        QTest::newRow("profile") << "Profile"
                                 << "/settings/prolfile";
    }
    void tapsOpenPages()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        // Both recorders are installed before the list is made, so the tap is noted in them and
        // can be checked for the one effect and for the absence of the other.
        auto navigator = RecordingNavigator::install();
        auto opener = RecordingUrlOpener::install();
        SettingsPage list;
        list.show();
        QTRY_COMPARE(list.tiles().size(), 8);
        // A tile's object name is the name of its entry, which is why the row's visible name finds
        // it.
        auto *tile = list.findChild<InkWell *>(name);
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton);
        // Polls, as the push may come on a later turn of the event loop than the click.
        QTRY_COMPARE(navigator->pushed.size(), 1);
        QCOMPARE(navigator->pushed[0].path, path);
        // The route name is the same for each row; only the path tells which page was asked for.
        QCOMPARE(navigator->pushed[0].name, QString("SettingsPageRoute"));
        QVERIFY(opener->opened.isEmpty());
    }

    // The privacy policy is on the web host, in the scheme the client talks to it in: the
    // service's https, a local stand-in's plain http (an https address would reach nothing).
    void privacyAddressFollowsTheWebHost_data()
    {
        QTest::addColumn<QString>("web");
        QTest::addColumn<QString>("address");
        const QString page = QStringLiteral("/vwiki.cgi?mode=previewSynd&"
                                            "uuid=ZP3MX8WRKE5JB2NRC7WYU4HDLS6F");
        QTest::newRow("service") << "https://www.corvane.example"
                                 << "https://www.corvane.example" + page;
        QTest::newRow("stand-in") << "http://127.0.0.1:4711"
                                  << "http://127.0.0.1:4711" + page;
        // A URL starting with "//" has a host but an empty scheme. The address then falls back to
        // https, whereas a scheme that is given, such as http, is kept.
        QTest::newRow("no scheme named") << "//www.corvane.example"
                                         << "https://www.corvane.example" + page;
    }
    void privacyAddressFollowsTheWebHost()
    {
        QFETCH(QString, web);
        QFETCH(QString, address);
        ServiceConfig::setWebUrl(QUrl(web));
        QCOMPARE(PrivacyPolicy::address(), address);
    }

    // The privacy policy opens in the browser, at the address on the web host the client
    // talks to (here the service double's, plain http), and pushes no route.
    void privacyOpensTheBrowser()
    {
        auto navigator = RecordingNavigator::install();
        auto opener = RecordingUrlOpener::install();
        SettingsPage list;
        list.show();
        QTRY_COMPARE(list.tiles().size(), 8);
        auto *tile = list.findChild<InkWell *>(QStringLiteral("Privacy Policy"));
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton);
        QTRY_COMPARE(opener->opened.size(), 1);
        QCOMPARE(opener->opened[0].scheme(), QString("http"));
        // The authority includes the port, so this ties the address to this very double and not
        // merely to its host.
        QCOMPARE(opener->opened[0].authority(), m_service->baseUrl().authority());
        QVERIFY(opener->opened[0].toString().contains(QStringLiteral("/vwiki.cgi")));
        QVERIFY(navigator->pushed.isEmpty());
    }

    // The back arrow shows while a route lies below and goes back through the navigator.
    void backArrow()
    {
        auto navigator = RecordingNavigator::install();
        {
            // The recording navigator has no pushed route yet, so nothing lies below this page. It
            // is shown before the check because a widget in an unshown window is never visible,
            // and the check would then prove nothing.
            SettingsPage alone;
            alone.show();
            QVERIFY(!alone.frame()->topBar()->backButton()->isVisible());
        }
        // Appended straight to the recorder's list, which puts a route below the next page without
        // a navigation taking place.
        navigator->pushed.append(ServicesRoute());
        SettingsPage list;
        list.show();
        TitleBarIcon *back = list.frame()->topBar()->backButton();
        QVERIFY(back->isVisible());
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_COMPARE(navigator->pops, 1);
    }

    void rxUrl_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("web");
        QTest::newRow("https") << "https://x.example/a" << true;
        QTest::newRow("upper case") << "HTTPS://x.example/a" << false;
        QTest::newRow("http") << "http://x.example/a" << true;
        QTest::newRow("page") << "dev_tools" << false;
        QTest::newRow("inside") << "a https://x" << false;
    }
    void rxUrl()
    {
        QFETCH(QString, route);
        QFETCH(bool, web);
        QCOMPARE(SettingsPage::rxUrl().match(route).hasMatch(), web);
    }

private:
    // Made anew by init() and released at the end of cleanup(); test functions may use it without
    // a null check.
    std::unique_ptr<FakeService> m_service;
};

CORVANE_TEST_MAIN(TestSettingsRegistry)
#include "tst_settings_registry.moc"
