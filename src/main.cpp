#include "main_window.h"
#include "utils/extensions/log.h"
#include "utils/extensions/string_colors.h"
#include "utils/settings/settings.h"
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

    // The look comes first: every window is made in it. The preferences then choose the light
    // or the dark theme, and keep choosing it while the application runs.
    ThemeManager::instance().installApplicationLook();
    ThemeManager::instance().attach(&Settings::instance());

    MainWindow window;
    window.resize(800, 600);
    window.showReady();
    return app.exec();
}
