/*
 * Paints an antialiased dot of fixed size in the widget's colour. setColor asks for a repaint only
 * when the colour differs. The pen is off, so the fill alone reaches the edge.
 */
#include "widgets/general/layout/circle.h"

#include <QPainter>

Circle::Circle(QColor color, QWidget *parent) : QWidget(parent), m_color(color)
{
    setFixedSize(diameter, diameter);
}

void Circle::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void Circle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(QRectF(0, 0, diameter, diameter));
}
