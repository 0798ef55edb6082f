/*
 * Draws the icon of the current theme mode on the round button and moves the mode on by one at a
 * tap. The tap only writes the next mode to the settings; refresh copies the mode from there, and
 * both the icon and the accessible name follow that copy. Without settings a tap does nothing and
 * the last mode stays.
 */
#include "widgets/general/dev/theme_toggle.h"

#include "utils/settings/settings.h"
#include "widgets/corvane_theme.h"
#include "widgets/view/provider.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

ThemeToggle::ThemeToggle(QWidget *parent) : DevFloatingButton(parent)
{
    setToolTip(QStringLiteral("Theme: system, light, dark"));
    setOnTap([this] { cycle(); });
}

ThemeMode ThemeToggle::next(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::system:
        return ThemeMode::light;
    case ThemeMode::light:
        return ThemeMode::dark;
    case ThemeMode::dark:
        return ThemeMode::system;
    }
    // Reached only by a value outside the three cases above, which restarts the cycle.
    return ThemeMode::system;
}

QString ThemeToggle::accessibleText() const
{
    return QStringLiteral("Theme: ") + enumName(m_mode);
}

void ThemeToggle::refresh()
{
    if (Settings *settings = Provider::of<Settings>(this))
        m_mode = settings->themeMode();
    notifyAccessibleNameChanged(this);
    update();
}

void ThemeToggle::cycle()
{
    if (Settings *settings = Provider::of<Settings>(this, false))
        settings->setThemeMode(next(settings->themeMode()));
}

void ThemeToggle::paintSurface(QPainter &painter)
{
    DevFloatingButton::paintSurface(painter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor white = CorvaneTheme::of(this).color(ColorRole::devButtonForeground);
    const QPointF c = QRectF(rect()).center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(white);
    switch (m_mode) {
    case ThemeMode::light: {
        // A sun: a disc with eight short rays.
        painter.drawEllipse(c, 5.0, 5.0);
        QPen ray(white, 2);
        ray.setCapStyle(Qt::RoundCap);
        painter.setPen(ray);
        // The rays stand 45 degrees apart and run from 8 to 11 from the centre, which leaves a gap
        // around the disc of radius 5.
        for (int i = 0; i < 8; ++i) {
            const double angle = i * std::numbers::pi / 4;
            const QPointF dir(std::cos(angle), std::sin(angle));
            painter.drawLine(c + dir * 8, c + dir * 11);
        }
        break;
    }
    case ThemeMode::dark: {
        // A moon: a disc with a bite out of its upper right.
        QPainterPath moon;
        moon.addEllipse(c, 10, 10);
        QPainterPath bite;
        // y grows downwards, so (5, -4) shifts the cutting circle to the right and up.
        bite.addEllipse(c + QPointF(5, -4), 8.5, 8.5);
        painter.drawPath(moon.subtracted(bite));
        break;
    }
    case ThemeMode::system: {
        // A circle, its left half filled.
        QPen ring(white, 2);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(c, 9.0, 9.0);
        QPainterPath half;
        half.moveTo(c + QPointF(0, -9));
        // Starts at 90 degrees, the top, where moveTo stands, and sweeps 180 degrees
        // counterclockwise through the left to the bottom; closing the path adds the straight
        // edge.
        half.arcTo(QRectF(c.x() - 9, c.y() - 9, 18, 18), 90, 180);
        half.closeSubpath();
        // The pen of the ring would otherwise stroke the straight edge too and widen the half past
        // the centre.
        painter.setPen(Qt::NoPen);
        painter.setBrush(white);
        painter.drawPath(half);
        break;
    }
    }
    painter.restore();
}
