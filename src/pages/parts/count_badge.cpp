/*
 * Turns a count into its badge text, measures the pill for it and draws it. `paint` gets its box
 * from `size` and both use the same font, so views that reserve room with `size` at the same text
 * scale get a pill that fits.
 */
#include "pages/parts/count_badge.h"

#include "framework/text_style.h"
#include "widgets/corvane_colors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

QFont countBadgeFont(double textScale)
{
    return TextStyle().withSize(CountBadge::fontSize).font(textScale);
}

} // namespace

QString CountBadge::text(int count)
{
    if (count <= 0)
        return {};
    if (count > largest)
        return QStringLiteral("%1+").arg(largest);
    return QString::number(count);
}

QSizeF CountBadge::size(const QString &text, double textScale)
{
    if (text.isEmpty())
        return {};
    const QFontMetricsF metrics(countBadgeFont(textScale));
    const double width = metrics.horizontalAdvance(text) + padding.left() + padding.right();
    const double height = metrics.height() + padding.top() + padding.bottom();
    // Never narrower than high: a text 7 wide and 14 high gives 17 by 18, widened to 18 by 18, a
    // circle.
    return QSizeF(std::max(width, height), height);
}

void CountBadge::paint(QPainter &painter, const QString &text, const QColor &color,
                       QPointF topRight, double textScale, double opacity)
{
    if (text.isEmpty() || opacity <= 0)
        return;
    const QSizeF pill = size(text, textScale);
    const QRectF box(topRight.x() - pill.width(), topRight.y(), pill.width(), pill.height());
    painter.save();
    // Multiplied, so a painter that is already faded stays so.
    painter.setOpacity(painter.opacity() * opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Capped at half the height: a pill 18 high gets 9.
    const double r = std::min(radius, pill.height() / 2);
    painter.drawRoundedRect(box, r, r);
    painter.setFont(countBadgeFont(textScale));
    painter.setPen(CorvaneColors::fixed(ColorRole::badgeText));
    painter.drawText(box.marginsRemoved(padding), Qt::AlignCenter, text);
    painter.restore();
}
