#include "support/screen_capture.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace ScreenCapture {

QString folder()
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/screens");
    QDir().mkpath(path);
    return path;
}

QString save(QWidget &widget, const QString &screen, bool dark)
{
    widget.ensurePolished();
    if (!widget.testAttribute(Qt::WA_Resized))
        widget.resize(widget.sizeHint());
    // Queued refreshes and layout requests run before the picture is taken.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QString path =
        QStringLiteral("%1/%2_%3.png")
            .arg(folder(), screen, dark ? QStringLiteral("dark") : QStringLiteral("light"));
    return widget.grab().save(path) ? path : QString();
}

} // namespace ScreenCapture
