/*
 * Checks that a theme switch reaches windows, nested widgets and cached drawings. The tests drive
 * the process-wide theme manager through a fixture's settings and simulated platform brightness,
 * then compare the manager's theme, the theme a widget resolves and the window palette. A small
 * view keeps a colour until it is refreshed, so a missed refresh shows up as a stale colour. The
 * manager is shared between the tests, so each first sets up the preferences it needs or detaches
 * them.
 */
#include "support/theme_fixture.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_theme.h"
#include "widgets/theme_manager.h"
#include "widgets/view/watching_widget.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <optional>

#include "test_registry.h"

namespace {

// A view that caches a picture drawn in the theme in force, as icon and card views do.
class CachingView : public WatchingWidget
{
    Q_OBJECT
public:
    using WatchingWidget::WatchingWidget;
    int refreshes = 0;
    int drawn = 0;
    // Empty means the colour must be looked up again at the next read.
    std::optional<QRgb> cachedCanvas;

    // Looks up the canvas colour only when the cache is empty, so repeated reads leave `drawn`
    // unchanged.
    QRgb cachedPixel()
    {
        if (!cachedCanvas) {
            ++drawn;
            cachedCanvas = CorvaneTheme::of(this).color(ColorRole::canvas).rgba();
        }
        return *cachedCanvas;
    }

protected:
    void refresh() override
    {
        ++refreshes;
        // Without this reset, `cachedPixel()` would go on returning the old theme's colour after a
        // switch.
        cachedCanvas.reset();
        update();
    }
};

} // namespace

class TestThemeManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void followsTheModeAndTheBrightnessLive()
    {
        ThemeFixture themes;
        QWidget window;
        ThemeManager::instance().addWindow(&window);
        auto *view = new CachingView(&window);
        view->ensurePolished();
        QCOMPARE(view->cachedPixel(), 0xFFFFFFFFu);
        QCOMPARE(window.palette().color(QPalette::Window).rgba(), 0xFFFFFFFFu);
        // Created after the window is added, so the spy counts only switches from here on.
        QSignalSpy switched(&ThemeManager::instance(), &ThemeManager::themeChanged);

        // The mode follows the system: the platform turns dark.
        themes.brightness().setDark(true);
        QCOMPARE(switched.count(), 1);
        // Compares addresses: the very same theme object must be in force, not merely one with
        // equal colours.
        QCOMPARE(&ThemeManager::instance().theme(), &CorvaneTheme::dark());
        QCOMPARE(&CorvaneTheme::of(view), &CorvaneTheme::dark());
        QCOMPARE(window.palette().color(QPalette::Window).rgba(), 0xFF222222u);
        // The view drops what it drew in the old theme and draws again.
        QTRY_COMPARE(view->refreshes, 2);
        QCOMPARE(view->cachedPixel(), 0xFF222222u);
        QCOMPARE(view->drawn, 2);

        // A fixed mode ignores the platform.
        themes.setDark(false);
        QCOMPARE(switched.count(), 2);
        themes.brightness().setDark(false);
        // Leaves the platform dark, which the return to the system mode below depends on.
        themes.brightness().setDark(true);
        QCOMPARE(switched.count(), 2);
        QCOMPARE(&CorvaneTheme::of(view), &CorvaneTheme::light());
        // Retried because the refresh may come through the event loop; until it does, the cached
        // 0xFF222222 is returned.
        QTRY_COMPARE(view->cachedPixel(), 0xFFFFFFFFu);

        // Dark, then the system's, which is dark as well: one switch.
        themes.settings().setThemeMode(ThemeMode::dark);
        // The count goes from 2 to 3 at the fixed dark mode and stays there, since the theme in
        // force doesn't change.
        themes.settings().setThemeMode(ThemeMode::system);
        QCOMPARE(switched.count(), 3);
        QCOMPARE(&CorvaneTheme::of(view), &CorvaneTheme::dark());
    }

    void aPageShownInOneThemeStaysInIt()
    {
        ThemeFixture themes;
        themes.setDark(false);
        QWidget window;
        ThemeManager::instance().addWindow(&window);
        auto *page = new QWidget(&window);
        auto *inside = new QWidget(page);
        // Set on the page but checked on its child, so the lookup must pass through the parent.
        CorvaneTheme::showIn(page, &CorvaneTheme::light());

        themes.setDark(true);
        QCOMPARE(&CorvaneTheme::of(&window), &CorvaneTheme::dark());
        QCOMPARE(&CorvaneTheme::of(inside), &CorvaneTheme::light());
        QCOMPARE(inside->palette().color(QPalette::Window).rgba(), 0xFFFFFFFFu);

        // Let go, it follows the mode again.
        CorvaneTheme::showIn(page, nullptr);
        QCOMPARE(&CorvaneTheme::of(inside), &CorvaneTheme::dark());
        QCOMPARE(inside->palette().color(QPalette::Window).rgba(), 0xFF222222u);
    }

    void onlyThePreferencesFollowedLastCount()
    {
        ThemeFixture earlier;
        // Both fixtures stay alive, so a change to the earlier one must be ignored although its
        // settings still exist.
        ThemeFixture later;
        QSignalSpy switched(&ThemeManager::instance(), &ThemeManager::themeChanged);
        earlier.brightness().setDark(true);
        QCOMPARE(switched.count(), 0);
        QVERIFY(!ThemeManager::instance().isDarkMode());
        later.brightness().setDark(true);
        QCOMPARE(switched.count(), 1);
        QVERIFY(ThemeManager::instance().isDarkMode());
    }

    void withoutPreferencesTheLightThemeIsInForce()
    {
        ThemeManager::instance().attach(nullptr);
        QVERIFY(!ThemeManager::instance().isDarkMode());
        QCOMPARE(&ThemeManager::instance().theme(), &CorvaneTheme::light());
        QWidget lonely;
        QCOMPARE(&CorvaneTheme::of(&lonely), &CorvaneTheme::light());
    }
};

CORVANE_TEST_MAIN(TestThemeManager)
#include "tst_theme_manager.moc"
