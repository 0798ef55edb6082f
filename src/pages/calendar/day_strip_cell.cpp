#include "pages/calendar/day_strip_cell.h"

#include "utils/extensions/date_time_ex.h"
#include "widgets/controllers/day_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/text/styled_text.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

DayStripCell::DayStripCell(int day, int today, QWidget *parent)
    : InkWell(parent), m_day(day), m_today(today)
{
    const QDateTime date = IntEx::fromIntDay(day);
    setObjectName(QStringLiteral("day-") + DateTimeEx::dayId(date));
    setInkShape(InkShape::rounded(DayCellStyles::radius));
    m_weekday = new StyledText(DateTimeEx::weekdayString(date),
                               TextStyle{}.withSize(fontSize).withWeight(400), this);
    m_weekday->setAlignment(Qt::AlignCenter);
    m_number = new StyledText(date.toString(QStringLiteral("dd")),
                              TextStyle{}.withSize(fontSize).withWeight(700), this);
    m_number->setAlignment(Qt::AlignCenter);
    // The cell's box is fixed (56 × 80, the ring 44): its texts keep their size with larger text
    // so the weekday and the number never run into each other.
    m_weekday->setScaled(false);
    m_number->setScaled(false);
    // Read as the date it stands for, in words.
    setAccessibleName(DateTimeEx::format(date, QStringLiteral("EEEE, MMMM d")));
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
    const ThemeData &theme = CorvaneTheme::of(this);
    const DayCellStyle &style = DayCellStyles::of(m_state);
    m_weekday->setTextStyle(m_weekday->textStyle().withColor(theme.color(style.weekday)));
    m_number->setTextStyle(m_number->textStyle().withColor(theme.color(style.number)));
    setAccessibleChecked(selected);
    update();
}

void DayStripCell::resizeEvent(QResizeEvent *event)
{
    InkWell::resizeEvent(event);
    place();
}

void DayStripCell::place()
{
    const QRect box = cellBox().toAlignedRect();
    const int weekdayHeight = m_weekday->sizeHint().height();
    m_weekday->setGeometry(box.left(), box.top() + weekdayTop, box.width(), weekdayHeight);
    m_number->setGeometry(box.left() + (box.width() - innerSize) / 2, box.bottom() + 1 - innerSize,
                          innerSize, innerSize);
}

void DayStripCell::paintSurface(QPainter &painter)
{
    const ThemeData &theme = CorvaneTheme::of(this);
    const DayCellStyle &style = DayCellStyles::of(m_state);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const auto ring = [&](const QRectF &box, const DayCellLine &line,
                          std::optional<ColorRole> fill) {
        const double inset = line.color ? line.width / 2 : 0;
        const QRectF shape = box.adjusted(inset, inset, -inset, -inset);
        const double radius = std::min(DayCellStyles::radius, shape.height() / 2);
        painter.setBrush(fill ? QBrush(theme.color(*fill)) : QBrush(Qt::NoBrush));
        painter.setPen(line.color ? QPen(theme.color(*line.color), line.width) : QPen(Qt::NoPen));
        painter.drawRoundedRect(shape, radius, radius);
    };
    const QRectF box = cellBox();
    ring(box, style.outer, style.outerFill);
    if (style.inner.color) {
        const QRectF inner(box.center().x() - innerSize / 2.0, box.bottom() - innerSize, innerSize,
                           innerSize);
        ring(inner, style.inner, std::nullopt);
    }
    painter.restore();
}
