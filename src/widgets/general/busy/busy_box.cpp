/*
 * Paints a rounded box around a busy line and keeps it in the middle of its parent. It starts
 * hidden; showing it sizes it to its content, centres it and raises it, and an event filter on the
 * parent centres it again on each resize while it is visible.
 */
#include "widgets/general/busy/busy_box.h"

#include "widgets/corvane_theme.h"
#include "widgets/general/busy/busy_line.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

BusyBox::BusyBox(const QString &text, QWidget *parent) : QWidget(parent), m_line(new BusyLine(text))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(m_line);
    CorvaneTheme::showIn(this, &CorvaneTheme::light());
    hide();
    // The box stays in the middle when its parent changes size.
    if (parent)
        parent->installEventFilter(this);
}

void BusyBox::showCentred(bool shown)
{
    setVisible(shown);
    if (shown) {
        // The size has to be settled first, since centring works from the box's own width and
        // height.
        adjustSize();
        centre();
        raise();
    }
}

void BusyBox::centre()
{
    if (QWidget *host = parentWidget())
        move((host->width() - width()) / 2, (host->height() - height()) / 2);
}

bool BusyBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        centre();
    return QWidget::eventFilter(watched, event);
}

void BusyBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeData &theme = CorvaneTheme::of(this);
    painter.setPen(QPen(theme.color(ColorRole::separator), 1));
    painter.setBrush(theme.color(ColorRole::whiteSurface));
    // Half a pixel in on each side, so the border of 1 is not cut off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
