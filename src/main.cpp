#include "framework/detached.h"
#include "framework/log.h"
#include "main_window.h"
#include "utils/connection_status.h"
#include "utils/extensions/string_colors.h"
#include "utils/settings/settings.h"
#include "utils/version.h"
#include "widgets/theme_manager.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    Log::note(StringColors::yellowBold(QStringLiteral("============")));
    Log::note(StringColors::yellowBold(QStringLiteral("APP Starting")));
    Log::note(StringColors::yellowBold(QStringLiteral("============")));

    // The preferences sit below the connectivity check and the version; they reach both
    // through what start-up hands them.
    Settings::Dependencies preferences;
    preferences.checkConnection = [] {
        detached(ConnectionStatus::instance().checkConnection(),
                 QStringLiteral("Checking the connection"));
    };
    preferences.runningVersion = [] { return Version::instance().version(); };
    Settings::setSharedDependencies(std::move(preferences));

    // The look comes before the first window. The preferences then choose the light or the
    // dark theme, and keep choosing it while the application runs.
    ThemeManager::instance().installApplicationLook();
    ThemeManager::instance().attach(&Settings::instance());

    MainWindow window;
    window.resize(800, 600);
    window.showReady();
    return app.exec();
}
