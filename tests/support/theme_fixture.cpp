#include "support/theme_fixture.h"

#include "framework/theme_mode.h"
#include "utils/settings/preference_store.h"
#include "utils/settings/settings.h"
#include "widgets/theme_manager.h"

void SwitchableBrightness::setDark(bool dark)
{
    // Setting the value already held emits nothing, so listeners hear of real changes only.
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT brightnessChanged();
}

ThemeFixture::ThemeFixture()
{
    const QString path = m_dir.filePath(QStringLiteral("preferences.ini"));
    Settings::Dependencies deps;
    deps.openStore = [path] { return std::make_unique<PreferenceStore>(path); };
    deps.brightness = &m_brightness;
    deps.checkConnection = [] {};
    deps.writeLogRow = [](const QString &, const Json &) {};
    deps.runningVersion = [] { return QStringLiteral("0.0.0"); };
    deps.followApplicationState = false;
    m_settings = std::make_unique<Settings>(deps);
    ThemeManager::instance().attach(m_settings.get());
}

ThemeFixture::~ThemeFixture()
{
    // Must come before the members go: the manager outlives the fixture and would keep a pointer
    // to destroyed settings.
    ThemeManager::instance().attach(nullptr);
}

void ThemeFixture::setDark(bool dark)
{
    m_settings->setThemeMode(dark ? ThemeMode::dark : ThemeMode::light);
}
