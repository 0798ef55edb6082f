/*
 * Paints a thin line in the theme's separator colour inside its margin, stretching across with the
 * layout while its height stays at the hint.
 */
#include "widgets/general/layout/separator.h"

#include "widgets/corvane_theme.h"

#include <QPainter>

#include <cmath>

Separator::Separator(QMarginsF margin, QWidget *parent) : QWidget(parent), m_margin(margin)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize Separator::sizeHint() const
{
    // Rounded up because a widget's size is in whole pixels: without a margin, 0.5 becomes a
    // height of 1, where truncation would leave 0.
    return QSize(int(std::ceil(m_margin.left() + m_margin.right())),
                 int(std::ceil(m_margin.top() + thickness + m_margin.bottom())));
}

void Separator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF line(m_margin.left(), m_margin.top(), width() - m_margin.left() - m_margin.right(),
                      thickness);
    painter.fillRect(line, CorvaneTheme::of(this).color(ColorRole::separator));
}
