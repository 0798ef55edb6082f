/*
 * Paints a thin line in the theme's separator colour down the widget's full height, at a fixed
 * width.
 */
#include "widgets/general/layout/separator_vertical.h"

#include "widgets/corvane_theme.h"

#include <QPainter>

#include <cmath>

SeparatorVertical::SeparatorVertical(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QSize SeparatorVertical::sizeHint() const
{
    // 2 * 6 + 0.5 = 12.5 rounds up to 13. The height hint can be 0 because the expanding policy
    // takes the height the layout gives.
    return QSize(int(std::ceil(2 * sideMargin + thickness)), 0);
}

void SeparatorVertical::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(sideMargin, 0, thickness, height()),
                     CorvaneTheme::of(this).color(ColorRole::separator));
}
