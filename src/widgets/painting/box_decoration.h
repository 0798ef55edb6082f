#pragma once

#include "widgets/painting/border_side.h"
#include "widgets/painting/box_shadow.h"

#include <QColor>
#include <QList>
#include <QRectF>

#include <optional>

class QPainter;

// How a box is drawn: its shadows first, then its fill, then a border of the same side all
// round, all with rounded corners of `borderRadius`.
struct BoxDecoration
{
    std::optional<QColor> color;
    std::optional<BorderSide> border;
    double borderRadius = 0;
    QList<BoxShadow> boxShadow;

    void paint(QPainter &painter, const QRectF &box) const;

    friend bool operator==(const BoxDecoration &, const BoxDecoration &) = default;
};
