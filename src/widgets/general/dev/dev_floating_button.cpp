/*
 * Sets up a round button whose fixed size, ink circle and painted ellipse all follow from one
 * diameter, and whose long press pushes the developer page on the navigator.
 */
#include "widgets/general/dev/dev_floating_button.h"

#include "framework/navigator.h"
#include "widgets/corvane_theme.h"

#include <QPainter>

DevFloatingButton::DevFloatingButton(QWidget *parent) : InkWell(parent)
{
    setFixedSize(diameter, diameter);
    setInkShape(InkShape::circle(diameter / 2.0));
    setOnLongPress(&DevFloatingButton::openDevTools);
}

void DevFloatingButton::openDevTools()
{
    const std::shared_ptr<Navigator> navigator = Navigator::instance();
    if (!navigator)
        return;
    const QString path = QString::fromLatin1(devToolsPath);
    // Without this check a long press made on the developer page would push a second copy of it.
    if (navigator->currentPath() == path)
        return;
    navigator->push(Route{QString(), path, {}, {}, {}, {}});
}

void DevFloatingButton::paintSurface(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CorvaneTheme::of(this).color(ColorRole::devButtonBackground));
    painter.drawEllipse(QRectF(rect()));
    painter.restore();
}
