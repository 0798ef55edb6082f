/*
 * Exercises the settings menus as a user would, by clicking rows, and checks each click against
 * the settings object and the stored preference keys. Choosing a default removes its key, so
 * absence is tested as carefully as presence. Rows are rebuilt after a change, which is why the
 * tests poll for the new state and look rows up again before the next click. The version tests add
 * a fake service that counts requests, and stubs in place of the device and the stored version.
 * Each test gets its own service, and cleanup puts the touched settings back to their defaults.
 */
#include "pages/settings/dev_tools.h"
#include "pages/settings/display_menu.h"
#include "pages/settings/display_page.h"
#include "pages/settings/preference_menu.h"
#include "pages/settings/preference_page.h"
#include "pages/settings/problems.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/settings/version_example.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "utils/platform/device_info.h"
#include "utils/settings/preference_store.h"
#include "utils/settings/settings.h"
#include "utils/version.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/menu/menu_section_title.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// Clicks the radio button of a row made by `SettingsMenuRow::radioRow`.
void clickSettingsRadio(QWidget *row)
{
    // A failed check returns from this helper only: the test is marked as failed, no click is
    // sent, and the caller goes on.
    QVERIFY(row);
    auto *radio = row->findChild<QRadioButton *>();
    QVERIFY(radio);
    QTest::mouseClick(radio, Qt::LeftButton);
}

// A missing row or a row without a radio button counts as unchecked instead of failing, so this
// can be polled while a menu is still being built.
bool settingsRadioChecked(QWidget *row)
{
    auto *radio = row ? row->findChild<QRadioButton *>() : nullptr;
    return radio && radio->isChecked();
}

} // namespace

// The display, preferences, developer, problems and version pages over the preferences.
class TestSettingsMenus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // The service is made after the settings and the client is pointed at it, so the requests of
    // this test are counted here alone.
    void init()
    {
        SessionFixture::provideSettings();
        m_service = std::make_unique<FakeService>();
        m_service->pointClientHere();
    }
    void cleanup()
    {
        // Settings are put back through their setters while they are still provided, then the
        // process state is reset, and the service goes last so that it outlives whatever the reset
        // tears down.
        Settings &settings = Settings::instance();
        settings.setThemeMode(ThemeMode::system);
        settings.setCorvaneWebViewType(CorvaneWebViewType::ask);
        // Goes through the page's own option table, so a newly added option is switched off here
        // without a change to this code.
        for (const DevTools::Option &option : DevTools::options())
            option.set(settings, false);
        ProcessState::reset();
        m_service.reset();
    }

    // The theme radios store "themeMode"; "System" removes it again.
    void themeRadios()
    {
        Settings &settings = Settings::instance();
        PreferenceStore &prefs = *settings.prefs();
        DisplayPage page;
        page.show();
        DisplayMenu *menu = page.menu();
        QTRY_VERIFY(settingsRadioChecked(menu->radioRow(ThemeMode::system)));
        // The default is represented by a missing key, not by a stored "system".
        QVERIFY(!prefs.getString(QStringLiteral("themeMode")));

        clickSettingsRadio(menu->radioRow(ThemeMode::dark));
        QCOMPARE(settings.themeMode(), ThemeMode::dark);
        QCOMPARE(prefs.getString(QStringLiteral("themeMode")), QString("dark"));
        // Polled because the menu follows the setting later than the click, while the setting and
        // the stored key above are already changed.
        QTRY_VERIFY(settingsRadioChecked(menu->radioRow(ThemeMode::dark)));
        QVERIFY(!settingsRadioChecked(menu->radioRow(ThemeMode::system)));

        clickSettingsRadio(menu->radioRow(ThemeMode::system));
        QCOMPARE(settings.themeMode(), ThemeMode::system);
        QVERIFY(!prefs.getString(QStringLiteral("themeMode")));
        QTRY_VERIFY(settingsRadioChecked(menu->radioRow(ThemeMode::system)));
    }

    // A change made elsewhere shows at once; showing it reports no choice, so nothing is
    // written back.
    void radiosFollowWithoutWriting()
    {
        Settings &settings = Settings::instance();
        DisplayPage display;
        PreferencePage preferences;
        display.show();
        preferences.show();
        QTRY_VERIFY(settingsRadioChecked(display.menu()->radioRow(ThemeMode::system)));
        // The spies are attached once the initial state has settled, so signals from building the
        // pages are not counted.
        QList<QSignalSpy *> spies;
        for (QRadioButton *radio : display.findChildren<QRadioButton *>())
            spies << new QSignalSpy(radio, &QRadioButton::toggled);
        for (QRadioButton *radio : preferences.findChildren<QRadioButton *>())
            spies << new QSignalSpy(radio, &QRadioButton::toggled);
        // Changed through the settings object and not by a click, with both values different from
        // the defaults so that each menu has something to follow.
        settings.setThemeMode(ThemeMode::light);
        settings.setCorvaneWebViewType(CorvaneWebViewType::web);
        QTRY_VERIFY(settingsRadioChecked(display.menu()->radioRow(ThemeMode::light)));
        QTRY_VERIFY(settingsRadioChecked(preferences.menu()->radioRow(CorvaneWebViewType::web)));
        QVERIFY(!settingsRadioChecked(display.menu()->radioRow(ThemeMode::system)));
        QVERIFY(!settingsRadioChecked(preferences.menu()->radioRow(CorvaneWebViewType::ask)));
        // The count must be 0 for each radio watched, including the ones that lost their mark: a
        // toggled signal could be taken for a user's choice and written back.
        for (QSignalSpy *spy : std::as_const(spies))
            QCOMPARE(spy->size(), 0);
        qDeleteAll(spies);
        QCOMPARE(settings.themeMode(), ThemeMode::light);
        QCOMPARE(settings.corvaneWebViewType(), CorvaneWebViewType::web);
    }

    // "Mobile" stores 2 under "cSiteWebViewType"; "Ask" removes the key.
    void webViewRadios()
    {
        Settings &settings = Settings::instance();
        PreferenceStore &prefs = *settings.prefs();
        PreferencePage page;
        page.show();
        PreferenceMenu *menu = page.menu();
        QTRY_VERIFY(settingsRadioChecked(menu->radioRow(CorvaneWebViewType::ask)));
        clickSettingsRadio(menu->radioRow(CorvaneWebViewType::mobile));
        // The getter returns an optional, so this asks both that the key exists and that its value
        // is 2.
        QCOMPARE(prefs.getInt(QStringLiteral("cSiteWebViewType")), std::optional<qint64>(2));
        QTRY_VERIFY(settingsRadioChecked(menu->radioRow(CorvaneWebViewType::mobile)));
        clickSettingsRadio(menu->radioRow(CorvaneWebViewType::ask));
        // An empty optional means that the key is gone; a stored 0 would still have a value and
        // would fail here.
        QVERIFY(!prefs.getInt(QStringLiteral("cSiteWebViewType")));
        QTRY_VERIFY(settingsRadioChecked(menu->radioRow(CorvaneWebViewType::ask)));
        QVERIFY(!settingsRadioChecked(menu->radioRow(CorvaneWebViewType::mobile)));
    }

    // The tag of each row is its position in DevTools::options(), counted from 1, so the order
    // here must follow that table. Texts are compared character by character, spacing and spelling
    // included; a change to an option's wording has to be made in both places.
    void devToolsRows_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("1") << "Overlays"
                           << "Show floating theme button"
                           << "Shows a floating theme button on all screens";
        QTest::newRow("2") << "Overlays"
                           << "Show floating text size button"
                           << "Shows a floating text size button on all screens";
        QTest::newRow("3") << "Overlays"
                           << "Floating buttons at top"
                           << "Floating debug buttons at top of the screen";
        QTest::newRow("4") << "Startup"
                           << "Clear cache on startup"
                           << "Clear cache when the app starts";
        QTest::newRow("5") << "General"
                           << "Show toolbox"
                           << "Shows the toolbox on the main desktop";
        QTest::newRow("6") << "General"
                           << "Show debug info"
                           << "Show extra ids and other buttons";
        QTest::newRow("7") << "General"
                           << "Enable all services"
                           << "Enable all services.  If disabled these will most likely be "
                              "experemental or placeholders";
    }
    // Each row carries its tooltip and switches its preference, by the row and back.
    void devToolsRows()
    {
        QFETCH(QString, section);
        QFETCH(QString, label);
        QFETCH(QString, tooltip);
        // Tag "4" gives index 3, the "Clear cache on startup" option. Without a tag the first
        // option is used.
        const int index =
            QTest::currentDataTag() ? QString(QTest::currentDataTag()).toInt() - 1 : 0;
        // The table is checked first, on its own; the page is built afterwards and must show the
        // same tooltip.
        const DevTools::Option &option = DevTools::options().at(index);
        QCOMPARE(option.section, section);
        QCOMPARE(option.label, label);
        QCOMPARE(option.tooltip, tooltip);

        Settings &settings = Settings::instance();
        DevTools page;
        page.show();
        QTRY_VERIFY(page.row(label));
        QCOMPARE(page.row(label)->toolTip(), tooltip);
        // The option must start switched off, which relies on the cleanup of the test before;
        // otherwise the first click would switch it off instead of on.
        QVERIFY(!option.get(settings));
        QTest::mouseClick(page.row(label), Qt::LeftButton);
        QVERIFY(option.get(settings));
        // The row is fetched anew on each try, since the click causes it to be rebuilt and a kept
        // pointer could be stale. The null check covers the time in between.
        QTRY_VERIFY(page.row(label) && page.row(label)->findChild<ToggleSwitch *>()->value());
        QTest::mouseClick(page.row(label), Qt::LeftButton);
        QVERIFY(!option.get(settings));
    }

    // The theme button shows on the page at once, this one included, and goes again.
    void floatingThemeButtonAtOnce()
    {
        DevTools page;
        page.resize(600, 500);
        page.show();
        // The buttons belong to the page's frame, not to the menu, so this pointer is kept across
        // the rebuilding of the rows.
        QWidget *buttons = page.frame()->container()->devButtons();
        QTRY_VERIFY(page.row(QStringLiteral("Show floating theme button")));
        QVERIFY(!buttons->isVisible());
        QTest::mouseClick(page.row(QStringLiteral("Show floating theme button")), Qt::LeftButton);
        QTRY_VERIFY(buttons->isVisible());
        // Waits until the rebuilt row shows the stored value, so that the second click lands on
        // the new switch and turns it off.
        QTRY_VERIFY(page.row(QStringLiteral("Show floating theme button"))
                        ->findChild<ToggleSwitch *>()
                        ->value());
        QTest::mouseClick(page.row(QStringLiteral("Show floating theme button")), Qt::LeftButton);
        QTRY_VERIFY(!buttons->isVisible());
    }

    void devToolsSections()
    {
        DevTools page;
        page.show();
        // The last section's row is awaited first, so that the titles are collected from a
        // finished menu.
        QTRY_VERIFY(page.row(QStringLiteral("Show toolbox")));
        QStringList titles;
        // findChildren() walks children in the order they were added, so the list gives the order
        // on the page. Three options share "General", yet its title must come up once.
        for (auto *title : page.findChildren<MenuSectionTitle *>())
            titles << title->label()->text();
        QCOMPARE(titles, QStringList({"Overlays", "Startup", "General"}));
    }

    // "Clear cache on startup" stores "clearCacheOnStart" while on.
    void clearCacheKey()
    {
        Settings &settings = Settings::instance();
        DevTools page;
        page.show();
        QTRY_VERIFY(page.row(QStringLiteral("Clear cache on startup")));
        QTest::mouseClick(page.row(QStringLiteral("Clear cache on startup")), Qt::LeftButton);
        QCOMPARE(settings.prefs()->getBool(QStringLiteral("clearCacheOnStart")),
                 std::optional<bool>(true));
        // The row is built anew with the stored value before it is tapped again.
        QTRY_VERIFY(page.row(QStringLiteral("Clear cache on startup"))
                        ->findChild<ToggleSwitch *>()
                        ->value());
        QTest::mouseClick(page.row(QStringLiteral("Clear cache on startup")), Qt::LeftButton);
        // Tests for absence, not for false: an optional holding false still has a value, so
        // switching off must remove the key.
        QVERIFY(!settings.prefs()->getBool(QStringLiteral("clearCacheOnStart")));
    }

    void problemsHeadingOnly()
    {
        Problems page;
        page.show();
        const auto titles = page.findChildren<MenuSectionTitle *>();
        // The size is compared first, and a mismatch ends the test, so the index below is valid.
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles[0]->label()->text(), QString("Send Information for debuggings"));
        QVERIFY(page.findChildren<RaisedButton *>().isEmpty());
    }

    // Opening the page runs one forced check and opens the dialog once; each press of the
    // button one more check.
    void versionChecks()
    {
        // Each check reads this path, so the number of requests to it is the number of checks
        // made.
        m_service->answerPath(QStringLiteral("/app/files/versions.json"),
                              FakeReply::json(Json{{"windows", Json{{"version", "1.0.0"}}}}));
        const auto requests = [this] {
            return m_service->requestsTo(QStringLiteral("/app/files/versions.json")).size();
        };
        // The stubs keep the test apart from the machine: nothing is stored, and the device is a
        // default-made one.
        Version::Dependencies deps;
        deps.storeVersion = [](const QString &) {};
        deps.readDevice = [] { return DeviceInfo(); };
        // Declared before the page that gets a pointer to it, so that it is destroyed after the
        // page.
        Version version(deps);
        // The check a new Version starts by itself.
        QTRY_VERIFY(version.check().isFinished());
        // Counted only after the startup check has finished, so that the later differences belong
        // to the page alone.
        const qsizetype before = requests();
        VersionExample page(nullptr, &version);
        page.resize(600, 500);
        page.show();
        QTRY_COMPARE(requests(), before + 1);
        QVERIFY(!page.initial());
        QTRY_VERIFY(version.isDialogOpen());
        // Keeps the event loop running a little longer, giving an unwanted second check the chance
        // to show up before the count is compared again.
        QTest::qWait(20);
        QCOMPARE(requests(), before + 1);
        QTest::mouseClick(page.showButton(), Qt::LeftButton);
        QTRY_COMPARE(requests(), before + 2);
    }

    // The version dialog opened over the page takes the page's text scale (set in its frame),
    // as the page's own words do: at 1.5 it opened at 1.
    void versionDialogTakesThePageTextScale()
    {
        m_service->answerPath(QStringLiteral("/app/files/versions.json"),
                              FakeReply::json(Json{{"windows", Json{{"version", "1.0.0"}}}}));
        // This fixture's settings are provided at the root, and the changes below go to them; the
        // page and the dialog should take their scale from there.
        ThemeFixture themes;
        Provider::provideRoot(&themes.settings());
        // The text button is switched on together with the factor, before the page is built, so
        // the page starts with 1.5 in force.
        themes.settings().setShowDevFloatingTextButton(true);
        themes.settings().setDevTextScaleFactor(1.5);
        Version::Dependencies deps;
        deps.storeVersion = [](const QString &) {};
        deps.readDevice = [] { return DeviceInfo(); };
        Version version(deps);
        QTRY_VERIFY(version.check().isFinished());
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        // Allocated without a parent; adding it to the window's layout makes the window its owner,
        // so it needs no delete.
        auto *page = new VersionExample(nullptr, &version);
        column->addWidget(page);
        window.resize(600, 500);
        window.show();
        // Makes sure the page itself is at 1.5 first, so a wrong scale on the dialog cannot be
        // blamed on the page.
        QTRY_COMPARE(MediaQuery::of(page->showButton(), false).textScaleFactor(), 1.5);
        // The host is tested before its dialog because neither need exist yet on the first tries;
        // the check started by opening the page brings the dialog up.
        QTRY_VERIFY(DialogHost::of(&window) && DialogHost::of(&window)->topDialog());
        QCOMPARE(MediaQuery::of(DialogHost::of(&window)->topDialog(), false).textScaleFactor(),
                 1.5);
    }

private:
    // Made anew by init() and released at the end of cleanup(), so scripted answers and request
    // counts never carry over to another test or data row.
    std::unique_ptr<FakeService> m_service;
};

CORVANE_TEST_MAIN(TestSettingsMenus)
#include "tst_settings_menus.moc"
