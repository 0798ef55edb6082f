#include "widgets/painting/rounded_rectangle_border.h"

QPainterPath RoundedRectangleBorder::path(const QRectF &box) const
{
    QPainterPath outline;
    outline.addRoundedRect(box, radius, radius);
    return outline;
}
