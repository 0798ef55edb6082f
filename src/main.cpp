#include "framework/detached.h"
#include "framework/log.h"
#include "main_window.h"
#include "utils/connection_status.h"
#include "utils/extensions/string_colors.h"
#include "utils/service_config.h"
#include "utils/settings/settings.h"
#include "utils/version.h"
#include "widgets/theme_manager.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    // A developer option: another service than the built-in one (the local stand-in, say).
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption serviceOption(
        QStringLiteral("service"),
        QStringLiteral("Address of the service to use instead of the built-in one."),
        QStringLiteral("address"));
    parser.addOption(serviceOption);
    parser.process(app);
    if (parser.isSet(serviceOption)) {
        const QUrl service(parser.value(serviceOption), QUrl::StrictMode);
        if (!service.isValid() || !service.scheme().startsWith(QLatin1String("http")) ||
            service.host().isEmpty()) {
            std::fprintf(stderr, "corvane: not a service address: %s\n",
                         qPrintable(parser.value(serviceOption)));
            return 2;
        }
        ServiceConfig::setBaseUrl(service);
        ServiceConfig::setWebUrl(service);
        ServiceConfig::setDomain(service.host());
    }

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
