/*
 * Remembers whether the desktop looks dark and signals when that flips. The constructor takes a
 * first reading and installs a filter on the application object; a theme or palette event then
 * queues one recheck, which compares a new reading with `m_dark` and emits only on a difference.
 */
#include "utils/platform/palette_brightness.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QSettings>
#include <QTimer>

PaletteBrightness::PaletteBrightness(QObject *parent) : PlatformBrightness(parent)
{
    m_dark = readDark();
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool PaletteBrightness::isDark() const
{
    return m_dark;
}

bool PaletteBrightness::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // One platform change reaches every window; read the answer once, after they all ran.
    if ((type == QEvent::ThemeChange || type == QEvent::ApplicationPaletteChange) &&
        !m_recheckQueued) {
        m_recheckQueued = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the reading, so a change event that arrives from here on queues
            // another check.
            m_recheckQueued = false;
            const bool dark = readDark();
            if (dark == m_dark)
                return;
            m_dark = dark;
            Q_EMIT brightnessChanged();
        });
    }
    return PlatformBrightness::eventFilter(watched, event);
}

bool PaletteBrightness::readDark()
{
#ifdef Q_OS_WIN
    const QSettings personalize(
        QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    const QVariant light = personalize.value(QStringLiteral("AppsUseLightTheme"));
    // Zero means dark. When the value is missing, the palette below decides.
    if (light.isValid())
        return light.toInt() == 0;
#endif
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QPalette palette = QGuiApplication::palette();
    // A window at lightness 32 with text at 255 counts as dark; equal values count as light.
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}
