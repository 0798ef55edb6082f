#include "framework/log.h"
#include "main_window.h"
#include "utils/extensions/string_colors.h"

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

    MainWindow window;
    window.resize(800, 600);
    window.showReady();
    return app.exec();
}
