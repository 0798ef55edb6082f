/*
 * Turns a widget into a PNG on disk: the look is installed, the widget polished and sized, pending
 * events run, and the grab is written into a folder beside the executable. Face pictures are
 * painted in memory instead and returned as encoded bytes.
 */
#include "support/screen_capture.h"

#include "widgets/corvane_style.h"
#include "widgets/theme_manager.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace ScreenCapture {

QString folder()
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/screens");
    QDir().mkpath(path);
    return path;
}

void useApplicationLook()
{
    if (!qobject_cast<CorvaneStyle *>(QApplication::style()))
        ThemeManager::instance().installApplicationLook();
}

QString save(QWidget &widget, const QString &screen, bool dark)
{
    useApplicationLook();
    widget.ensurePolished();
    // An explicit resize sets WA_Resized, so a size the caller chose is kept; a second save
    // likewise keeps the size the first one gave.
    if (!widget.testAttribute(Qt::WA_Resized))
        widget.resize(widget.sizeHint());
    // Queued refreshes and layout requests run before the picture is taken.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // `dark` only picks the suffix, as in "team_dark.png"; the matching theme must already be in
    // force.
    const QString path =
        QStringLiteral("%1/%2_%3.png")
            .arg(folder(), screen, dark ? QStringLiteral("dark") : QStringLiteral("light"));
    return widget.grab().save(path) ? path : QString();
}

QByteArray facePicture(QColor ground, QChar initial)
{
    QImage image(80, 80, QImage::Format_ARGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString(initial));
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

} // namespace ScreenCapture
