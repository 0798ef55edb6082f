/*
 * Paints a day's number on a filled box and keeps that day registered with a controller for as
 * long as the tile lives. The constructor adds the shared day and the destructor removes the same
 * object, so the calls pair up.
 */
#include "widgets/calendar/time_view/time_day_tile.h"

#include "framework/log.h"
#include "utils/corvane/day.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/string_colors.h"
#include "widgets/calendar/time_view/time_view_controller.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"

#include <QPainter>

TimeDayTile::TimeDayTile(int day, TimeViewController *controller, QWidget *parent)
    : QWidget(parent), m_dayNumber(day), m_controller(controller)
{
    setObjectName(QStringLiteral("tile-%1").arg(day));
    Log::note(QStringLiteral("+ ") + StringColors::greenBold(QString::number(day)));
    m_day = Day::shared(IntEx::fromIntDay(day), true);
    if (m_controller)
        m_controller->addDay(m_day);
    setAccessibleName(QString::number(day));
}

TimeDayTile::~TimeDayTile()
{
    // The guarded pointer is null if the controller went first, and the removal is skipped.
    if (m_controller)
        m_controller->removeDay(m_day);
    Log::note(QStringLiteral("- ") + StringColors::green(QString::number(m_dayNumber)));
}

QRect TimeDayTile::numberBox() const
{
    const QRect box = rect().marginsRemoved(QMargins(margin, margin, margin, margin));
    // In a tile 1600 high with its top 800 in view, the box covers rows 5 to 1594 and the part
    // seen rows 5 to 799, so the number centres near row 402.
    const QRect seen = box & visibleRegion().boundingRect();
    return seen.isEmpty() ? box : seen;
}

void TimeDayTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const ThemeData &theme = CorvaneTheme::of(this);
    painter.fillRect(rect().marginsRemoved(QMargins(margin, margin, margin, margin)),
                     theme.color(ColorRole::timeGridTile));
    painter.setPen(theme.color(ColorRole::timeGridTileText));
    painter.drawText(numberBox(), Qt::AlignCenter, QString::number(m_dayNumber));
}
