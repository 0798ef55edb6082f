#include "widgets/calendar/time_view/time_day_tile.h"

#include "framework/log.h"
#include "utils/corvane/day.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/string_colors.h"
#include "widgets/calendar/time_view/time_view_controller.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

TimeDayTile::TimeDayTile(int day, TimeViewController *controller, QWidget *parent)
    : QWidget(parent), m_dayNumber(day), m_controller(controller),
      m_label(new QLabel(QString::number(day)))
{
    setObjectName(QStringLiteral("tile-%1").arg(day));
    Log::note(QStringLiteral("+ ") + StringColors::greenBold(QString::number(day)));
    m_day = Day::shared(IntEx::fromIntDay(day), true);
    if (m_controller)
        m_controller->addDay(m_day);
    m_label->setAlignment(Qt::AlignCenter);
    QPalette text = m_label->palette();
    text.setColor(QPalette::WindowText, CorvaneColors::fixed(ColorRole::timeGridTileText));
    m_label->setPalette(text);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(m_label);
}

TimeDayTile::~TimeDayTile()
{
    if (m_controller)
        m_controller->removeDay(m_day);
    Log::note(QStringLiteral("- ") + StringColors::green(QString::number(m_dayNumber)));
}

void TimeDayTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect().marginsRemoved(QMargins(margin, margin, margin, margin)),
                     CorvaneTheme::of(this).color(ColorRole::timeGridTile));
}
