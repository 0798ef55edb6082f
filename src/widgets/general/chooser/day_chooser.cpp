/*
 * Shows one month of days at a time in a pager whose page numbers are the month numbers of
 * `DateTimeEx::intMonth`. Taps and page turns write only to the controller; its `changed` signal
 * then brings the pager and the built grids into line through `follow`. Page changes reported
 * during the controller's quiet period are not written back, which keeps a move that follows the
 * date from altering it.
 */
#include "widgets/general/chooser/day_chooser.h"

#include "utils/extensions/date_time_ex.h"
#include "widgets/general/chooser/chooser_pager.h"
#include "widgets/general/chooser/date_time_controller.h"
#include "widgets/general/chooser/month_chooser.h"
#include "widgets/view/view_clock.h"

#include <cstdlib>

DayChooser::DayChooser(DateTimeController *controller, int width, double dayTextWidth,
                       QWidget *parent)
    : QWidget(parent), m_controller(controller), m_dayTextWidth(dayTextWidth),
      m_shown(DateTimeEx::intMonth(controller->dateTime())), m_today(ViewClock::now().date()),
      m_pager(nullptr)
{
    setFixedSize(width, width);
    m_pager = new ChooserPager(
        m_shown, 1.0,
        [this](QWidget *context, int month) -> QWidget * {
            return new DayGrid(
                month, this->width() / 7.0, m_dayTextWidth, state(),
                [this](int position) { tapWeekday(position); }, [this](QDate day) { tapDay(day); },
                context);
        },
        ChooserPager::choicePages(), this);
    m_pager->setGeometry(rect());
    connect(controller, &DateTimeController::changed, this, &DayChooser::follow);
    connect(m_pager, &ChooserPager::pageChanged, this, [this](int month) {
        if (m_controller && !m_controller->isDebouncing())
            m_controller->setDateTime(MonthChooser::movedTo(*m_controller, month));
    });
}

// Null for a month whose page is not built at the moment.
DayGrid *DayChooser::grid(int month) const
{
    return qobject_cast<DayGrid *>(m_pager->pageWidget(month));
}

DayGrid::State DayChooser::state() const
{
    DayGrid::State state;
    state.chosen = m_controller ? m_controller->dateTime().date() : QDate();
    state.today = m_today;
    state.weekStart = m_weekStart;
    state.theme = m_theme;
    return state;
}

void DayChooser::setSurroundings(const QDate &today, int weekStart, const ThemeData *theme)
{
    // A value outside 1 to 7 counts as 1, Monday in Qt's numbering.
    weekStart = weekStart >= 1 && weekStart <= 7 ? weekStart : 1;
    if (today == m_today && weekStart == m_weekStart && theme == m_theme)
        return;
    // Compared before the fields are overwritten; they in turn must be set before the rebuild,
    // since the page builder reads them through `state`.
    const bool rebuild = weekStart != m_weekStart;
    m_today = today;
    m_weekStart = weekStart;
    m_theme = theme;

    if (rebuild) {
        // Other columns: the pages are made anew.
        m_pager->rebuild();
        return;
    }
    for (QWidget *page : m_pager->pageWidgets()) {
        if (auto *grid = qobject_cast<DayGrid *>(page))
            grid->setState(state());
    }
}

QDateTime DayChooser::weekdayTarget(const QDateTime &chosen, int position, int weekStart)
{
    const QDate date = chosen.date();
    // Days from the start of the week to the chosen date. Wednesday 1 July 2026 with weeks from
    // Monday gives (3 - 1 + 7) % 7 = 2, so position 0 lands on 29 June, and the step below moves
    // it to 6 July. The target lies at most six days away, so one week's shift always brings it
    // back into the month.
    const int back = (date.dayOfWeek() - weekStart + 7) % 7;
    QDate target = date.addDays(position - back);
    const auto monthOf = [](QDate day) {
        return DateTimeEx::intMonth(QDateTime(day, QTime(0, 0)));
    };
    const int month = monthOf(date);
    if (monthOf(target) < month)
        target = target.addDays(7);
    else if (monthOf(target) > month)
        target = target.addDays(-7);
    return QDateTime(target, QTime(0, 0));
}

void DayChooser::tapWeekday(int position)
{
    if (!m_controller)
        return;
    m_controller->setLastTouch(LastTouch::weekday);
    m_controller->setDateTime(weekdayTarget(m_controller->dateTime(), position, m_weekStart));
}

void DayChooser::tapDay(QDate day)
{
    if (!m_controller)
        return;
    const QDateTime midnight(day, QTime(0, 0));
    m_controller->setDateTime(midnight);
    // Notifies even when the tapped day was already the chosen date and `setDateTime` returned
    // early.
    m_controller->setSelected(midnight);
    m_controller->setLastTouch(LastTouch::day);
}

void DayChooser::follow()
{
    if (!m_controller)
        return;
    const int next = DateTimeEx::intMonth(m_controller->dateTime());
    if (next != m_shown) {
        const int old = m_shown;
        m_shown = next;
        // A neighbouring month slides in; a farther one is jumped to, without passing through the
        // months between.
        if (std::abs(next - old) <= 1)
            m_pager->pageController().animateToPage(next, moveMs, QEasingCurve::InOutCubic);
        else
            m_pager->pageController().jumpToPage(next);
    }
    for (QWidget *page : m_pager->pageWidgets()) {
        if (auto *grid = qobject_cast<DayGrid *>(page))
            grid->setState(state());
    }
}
