/*
 * Sets up a tappable row and paints an up or down chevron at its centre, leaving the tap itself to
 * the base class.
 */
#include "widgets/general/scroll/more_arrow.h"

#include "widgets/corvane_theme.h"

#include <QPainter>

MoreArrow::MoreArrow(bool up, Action onTap, QWidget *parent) : InkWell(parent), m_up(up)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setOnTap(std::move(onTap));
    // The chevron is only painted, so this name is what a screen reader has to go by.
    setAccessibleName(up ? QStringLiteral("Later") : QStringLiteral("Earlier"));
}

void MoreArrow::paintSurface(QPainter &painter)
{
    const ThemeData &theme = CorvaneTheme::of(this);
    // The chevron in the colour of icons on the page: the body text's.
    const QColor color = theme.textTheme.bodyMedium().colorOr(theme.color(ColorRole::appBarText));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 2);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    const QPointF centre = QRectF(rect()).center();
    // The chevron of a 16 icon: 12 wide, 7.4 high.
    const double half = 6;
    // y grows downwards: 3.7 puts the tip below the two ends, -3.7 puts it above them.
    const double rise = m_up ? -3.7 : 3.7;
    const QPointF points[] = {QPointF(centre.x() - half, centre.y() - rise),
                              QPointF(centre.x(), centre.y() + rise),
                              QPointF(centre.x() + half, centre.y() - rise)};
    painter.drawPolyline(points, 3);
    painter.restore();
}
