/*
 * Builds the chooser's column and keeps it fitted to its surroundings. `refresh` measures sample
 * texts, makes a part anew only when the key built from its measure differs, and then hands the
 * current day to the parts in place. A change in the shared controller comes back through
 * `controllerChanged`, which asks for another refresh and reports the date if it is a different
 * one.
 */
#include "widgets/general/chooser/calendar_selector.h"

#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/max_text_size.h"
#include "utils/extensions/today.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/chooser/date_time_controller.h"
#include "widgets/general/chooser/day_chooser.h"
#include "widgets/general/chooser/month_chooser.h"
#include "widgets/general/chooser/year_chooser.h"
#include "widgets/general/layout/separator.h"
#include "widgets/theme_manager.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/view_clock.h"

#include <QVBoxLayout>

#include <cmath>

namespace {

TextStyle calendarSelectorStyle(double size)
{
    TextStyle style;
    style.fontSize = size;
    style.fontWeight = 700;
    return style;
}

// Replaces `old` (when there is one) by `next` at the same place in the column.
void swapInColumn(QVBoxLayout *column, QWidget *old, QWidget *next, int index)
{
    // The old strip may be handling the tap that chose another year or month.
    RetiredViews::retire(old);
    column->insertWidget(index, next, 0, Qt::AlignHCenter);
}

} // namespace

// The given date is also the last known one, so it is not reported as a change. The first
// `refresh` runs here, so the choosers exist once the constructor is done.
CalendarSelector::CalendarSelector(const QDateTime &dateTime, OnChanged onChanged, QWidget *parent)
    : WatchingWidget(parent), m_controller(new DateTimeController(dateTime, this)),
      m_onChanged(std::move(onChanged)), m_curDateTime(dateTime), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    connect(m_controller, &DateTimeController::changed, this, &CalendarSelector::controllerChanged);
    refresh();
}

// Left to QObject, the children would go in the order they were added, the controller before the
// strips.
CalendarSelector::~CalendarSelector()
{
    // The strips go first: they listen to the controller.
    delete m_years;
    delete m_months;
    delete m_days;
}

void CalendarSelector::controllerChanged()
{
    // Marked before the dates are compared: a change that leaves the date as it was still
    // refreshes, but is not reported.
    watcher().markDirty();
    const QDateTime now = m_controller->dateTime();
    if (now == m_curDateTime)
        return;
    // Stored before the callback runs, so a callback that sets the controller's date again is
    // compared with this date, not the one before it.
    m_curDateTime = now;
    if (m_onChanged)
        m_onChanged(now, m_controller->selected());
}

void CalendarSelector::refresh()
{
    const double scale = MediaQuery::of(this).textScaleFactor();
    Settings *settings = Provider::of<Settings>(this);
    Today *today = Provider::of<Today>(this);
    const QDateTime todayStart =
        today ? today->start()
              : DateTimeEx::build(ViewClock::now().date().year(), ViewClock::now().date().month(),
                                  ViewClock::now().date().day());
    const int weekStart = settings ? settings->weekStart() : 1;

    const double yearW = maxTextSize(QStringLiteral("year"), {QStringLiteral("99999")},
                                     calendarSelectorStyle(17), scale)
                             .width();
    const double monthW = maxTextSize(QStringLiteral("month"), DateTimeEx::abbrMonths(),
                                      calendarSelectorStyle(17), scale)
                              .width();
    const double dayW =
        maxTextSize(QStringLiteral("day"), {QStringLiteral("99")}, calendarSelectorStyle(17), scale)
            .width();
    const double weekW = maxTextSize(QStringLiteral("week"), DateTimeEx::abbrWeekdays(),
                                     calendarSelectorStyle(13.6), scale)
                             .width();
    // A weekday name 31.2 wide gives 38, raised to 40, so the column is 280 wide; one 40.5 wide
    // gives 47 and 329.
    m_cell = std::max(minCell, std::ceil(weekW + 6));
    const int width = int(7 * m_cell);

    const QString yearKey = QStringLiteral("a:") + QString::number(yearW);
    // The first refresh finds no parts and makes them all in column order, 0 to 3, so each insert
    // has its place. Later an equal key keeps the widget.
    if (yearKey != m_yearKey || !m_years) {
        m_yearKey = yearKey;
        auto *years = new YearChooser(m_controller, width, stripHeight, yearW + 12);
        swapInColumn(m_column, m_years, years, 0);
        m_years = years;
    }
    const QString monthKey = QStringLiteral("b:") + QString::number(monthW);
    if (monthKey != m_monthKey || !m_months) {
        m_monthKey = monthKey;
        auto *months = new MonthChooser(m_controller, width, stripHeight, monthW + 12);
        swapInColumn(m_column, m_months, months, 1);
        m_months = months;
        // The line has no key of its own: its side margins come from the month width, so it is
        // replaced along with the months. At a month width of 30 it is inset 60 on each side.
        auto *separator = new Separator(QMarginsF(2 * monthW, 12, 2 * monthW, 12));
        separator->setFixedWidth(width);
        swapInColumn(m_column, m_separator, separator, 2);
        m_separator = separator;
    }
    const QString dayKey = QStringLiteral("b:") + QString::number(width);
    if (dayKey != m_dayKey || !m_days) {
        m_dayKey = dayKey;
        auto *days = new DayChooser(m_controller, width, dayW);
        swapInColumn(m_column, m_days, days, 3);
        m_days = days;
    }
    // Done on every refresh, outside the key checks: the day, the week start and the theme can
    // change while the measures stay the same.
    m_years->setToday(todayStart);
    m_months->setToday(todayStart);
    m_days->setSurroundings(todayStart.date(), weekStart, &CorvaneTheme::of(this));

    setFixedSize(width, width + 106);
}
