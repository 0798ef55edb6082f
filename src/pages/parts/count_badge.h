#pragma once

#include <QColor>
#include <QMarginsF>
#include <QRectF>
#include <QString>

class QPainter;

// The small pills that count what waits in a section: the count in white on red or orange,
// fully rounded, the text 11.9 points. Drawn by the views that carry them (the section icons,
// the services button), which fade one text into the next.
namespace CountBadge {

constexpr double fontSize = 11.9;
constexpr double radius = 20;
// Inside the pill around the text.
constexpr QMarginsF padding{5, 1, 5, 3};
// Room left of a red badge that follows another one.
constexpr double gap = 5;
constexpr int largest = 99;

// The text of a count: none for 0 (and below), the number up to 99, "99+" from 100 on.
QString text(int count);
// The pill's size for `text` at the text scale; empty for an empty text.
QSizeF size(const QString &text, double textScale);
// Draws the pill of `text` with its top right corner at `topRight`, at `opacity`.
void paint(QPainter &painter, const QString &text, const QColor &color, QPointF topRight,
           double textScale, double opacity = 1);

} // namespace CountBadge
