#include "pages/calendar/day_strip_cell.h"

#include "utils/extensions/date_time_ex.h"
#include "widgets/controllers/day_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/view/arrow_group.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

DayStripCell::DayStripCell(int day, int today, QWidget *parent)
    : InkWell(parent), m_day(day), m_today(today)
{
    const QDateTime date = IntEx::fromIntDay(day);
    setObjectName(QStringLiteral("day-") + DateTimeEx::dayId(date));
    setInkShape(InkShape::rounded(DayCellStyles::radius));
    m_weekdayText = DateTimeEx::weekdayString(date);
    m_numberText = date.toString(QStringLiteral("dd"));
    // Read as the date it stands for, in words.
    setAccessibleName(DateTimeEx::format(date, QStringLiteral("EEEE, MMMM d")));
    // The day clicked takes the keyboard: the page of the day the keyboard was on goes, and
    // the keyboard would fall from it to the first control of the page (the project box), where
    // the next letter typed opens the project picker.
    setTakesClickFocus(true);
}

QRectF DayStripCell::cellBox() const
{
    const double w = std::min<double>(cellWidth, std::max(0, width() - 2 * sideMargin));
    const double h = std::min<double>(cellHeight, height());
    return QRectF((width() - w) / 2, (height() - h) / 2, w, h);
}

void DayStripCell::refresh()
{
    const DayController *controller = DayController::of(this);
    const bool selected = controller && controller->value() == m_day;
    m_state = DayCellStyles::state(m_day == m_today, selected);
    setAccessibleChecked(selected);
    // Tab enters the strip on the day shown.
    ArrowGroup::markCurrent(this, selected);

    const ThemeData &theme = CorvaneTheme::of(this);
    const DayCellStyle &style = DayCellStyles::of(m_state);
    const auto colour = [&theme](std::optional<ColorRole> role) {
        return role ? theme.color(*role) : QColor();
    };
    const Look look{m_state,
                    theme.color(style.weekday),
                    theme.color(style.number),
                    colour(style.outerFill),
                    colour(style.outer.color),
                    colour(style.inner.color)};
    // The strip follows the shown day: only the cells whose look changed draw anew.
    if (m_look == look)
        return;
    m_look = look;
    // The cell's box is fixed (56 × 80, the ring 44): its texts keep their size with larger
    // text so the weekday and the number never run into each other.
    const TextStyle base = theme.textTheme.bodyMedium();
    const auto text = [&base](const QString &value, int weight, const QColor &color) {
        return TextBlock(value,
                         base.merge(TextStyle{}.withSize(fontSize).withWeight(weight)).font(),
                         color, TextBlockOptions::oneLine());
    };
    m_weekday = text(m_weekdayText, 400, look.weekday);
    m_number = text(m_numberText, 700, look.number);
    m_picture = QPixmap();
    update();
}

void DayStripCell::resizeEvent(QResizeEvent *event)
{
    InkWell::resizeEvent(event);
    m_picture = QPixmap();
}

void DayStripCell::paintSurface(QPainter &painter)
{
    if (!m_look)
        return;
    const double ratio = devicePixelRatioF();
    if (m_picture.isNull() || m_picture.devicePixelRatio() != ratio)
        drawPicture(ratio);
    painter.drawPixmap(0, 0, m_picture);
}

void DayStripCell::drawPicture(double ratio)
{
    ++m_pictures;
    const DayCellStyle &style = DayCellStyles::of(m_look->state);
    m_picture = QPixmap((QSizeF(size()) * ratio).toSize());
    m_picture.setDevicePixelRatio(ratio);
    m_picture.fill(Qt::transparent);
    QPainter painter(&m_picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto ring = [&painter](const QRectF &box, const DayCellLine &line, const QColor &color,
                                 const QColor &fill) {
        const double inset = line.color ? line.width / 2 : 0;
        const QRectF shape = box.adjusted(inset, inset, -inset, -inset);
        const double radius = std::min(DayCellStyles::radius, shape.height() / 2);
        painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        painter.setPen(line.color ? QPen(color, line.width) : QPen(Qt::NoPen));
        painter.drawRoundedRect(shape, radius, radius);
    };
    const QRectF box = cellBox();
    ring(box, style.outer, m_look->outer, m_look->fill);
    const QRectF inner(box.center().x() - innerSize / 2.0, box.bottom() - innerSize, innerSize,
                       innerSize);
    if (style.inner.color)
        ring(inner, style.inner, m_look->inner, QColor());

    // Each text centred in its area as a label centres it (by the font's height): the weekday in
    // a line at the top of the box as tall as a label of it, the number in its ring.
    const auto centred = [&painter, ratio](const TextBlock &text, const QRectF &area) {
        const double width = std::min(text.naturalSize().width(), area.width());
        const double height = QFontMetricsF(text.font()).height();
        text.paint(painter,
                   QPointF(area.left() + (area.width() - width) / 2,
                           area.top() + (area.height() - height) / 2),
                   width, ratio);
    };
    const int weekdayHeight =
        QFontMetrics(m_weekday->font())
            .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignCenter | Qt::TextSingleLine,
                          m_weekday->text())
            .height();
    centred(*m_weekday, QRectF(box.left(), box.top() + weekdayTop, box.width(), weekdayHeight));
    centred(*m_number, inner);
}
