/*
 * Shows a pageable calendar of whole weeks and lets the user pick a day within optional limits.
 * The page is derived from the focused day, the format and the week start. Paging and format
 * changes set one of these and run rebuildDays(), which remakes the day pills and then brings
 * header, looks and geometry up to date; a pick inside the current page only restyles the cells.
 * refresh() rereads week start, text scale and theme before it rebuilds. The owner's callbacks run
 * last, once the calendar's own state has changed.
 */
#include "widgets/general/chooser/month_calendar.h"

#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/max_text_size.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/chooser/day_cell.h"
#include "widgets/general/chooser/day_grid.h"
#include "widgets/general/controls/pill_box_button.h"
#include "widgets/general/controls/pill_box_radio.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/icons_large.h"
#include "widgets/svg/svg_color_filter.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/view_clock.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int monthCalendarArrow = 24;

// The first day of the week that holds `day`.
QDate monthCalendarWeekOf(QDate day, int weekStart)
{
    // Steps back 0 to 6 days: a Sunday (7) with a Monday start (1) goes back (7 - 1 + 7) % 7 = 6
    // days.
    return day.addDays(-((day.dayOfWeek() - weekStart + 7) % 7));
}

QDate monthCalendarFirstOfMonth(QDate day)
{
    return QDate(day.year(), day.month(), 1);
}

TextStyle monthCalendarDayStyle()
{
    TextStyle style;
    style.fontSize = DayCell::fontSize;
    style.fontWeight = 700;
    return style;
}

} // namespace

MonthCalendar::MonthCalendar(Options options, QWidget *parent)
    : WatchingWidget(parent), m_firstDay(options.firstDay), m_lastDay(options.lastDay),
      m_focused(options.focusedDay.isValid() ? options.focusedDay : ViewClock::now().date()),
      m_selected(options.selectedDay), m_format(options.format),
      m_onDaySelected(std::move(options.onDaySelected)),
      m_onFormatChanged(std::move(options.onFormatChanged)), m_header(new QWidget(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    m_earlierIcon = new SvgPictureView;
    m_earlier =
        PillBox::icon(m_earlierIcon, monthCalendarArrow, std::nullopt, [this] { showEarlier(); });
    m_earlier->setAccessibleName(QStringLiteral("Show earlier days"));
    m_earlier->setToolTip(m_earlier->accessibleName());
    m_title = new StyledText;
    m_title->setRole(TextRole::titleMedium);
    // The label stays empty until updateHeader() fills it. The next format is worked out at the
    // tap, from the format then in force.
    m_formatButton = new PillBoxButton(QString(), PillBoxState::off,
                                       [this] { changeFormat(CalendarFormats::next(m_format)); });
    m_laterIcon = new SvgPictureView;
    m_later = PillBox::icon(m_laterIcon, monthCalendarArrow, std::nullopt, [this] { showLater(); });
    m_later->setAccessibleName(QStringLiteral("Show later days"));
    m_later->setToolTip(m_later->accessibleName());
    for (PillBox *arrow : {m_earlier, m_later}) {
        // An arrow that leads nowhere goes, and the header keeps its place.
        QSizePolicy policy = arrow->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        arrow->setSizePolicy(policy);
    }
    header->addWidget(m_earlier);
    header->addWidget(m_title, 1, Qt::AlignCenter);
    header->addWidget(m_formatButton);
    header->addWidget(m_later);
    for (int position = 0; position < 7; ++position) {
        auto *name = new StyledText(QString(), {}, this);
        name->setRole(TextRole::labelMedium);
        name->setAlignment(Qt::AlignCenter);
        m_weekdays.append(name);
    }
    // Comes last because it fills the icons, weekday names and header created above, and makes the
    // first set of days.
    refresh();
}

QString MonthCalendar::title() const
{
    return DateTimeEx::format(m_focused.startOfDay(), QStringLiteral("MMMM yyyy"));
}

QList<QDate> MonthCalendar::shownDays(QDate focused, CalendarFormat format, int weekStart)
{
    QDate first;
    QDate last;
    if (format == CalendarFormat::month) {
        const QDate month = monthCalendarFirstOfMonth(focused);
        first = monthCalendarWeekOf(month, weekStart);
        // The month's last day is the day before the next month's first, and its week is shown to
        // the end. December 2026 with a Monday start runs from 30 November to 3 January, 35 days;
        // the number of weeks varies with the month, unlike DayGrid's fixed six.
        last = monthCalendarWeekOf(month.addMonths(1).addDays(-1), weekStart).addDays(6);
    } else {
        first = monthCalendarWeekOf(focused, weekStart);
        // `last` is inclusive, hence the minus one: two weeks end 13 days after `first`.
        last = first.addDays(7 * enumTable<CalendarFormat>().info(format).weeks - 1);
    }
    QList<QDate> days;
    for (QDate day = first; day <= last; day = day.addDays(1))
        days.append(day);
    return days;
}

bool MonthCalendar::isSelectable(QDate day) const
{
    // An invalid limit leaves that side open; a valid one can itself be picked.
    return (!m_firstDay.isValid() || day >= m_firstDay) &&
           (!m_lastDay.isValid() || day <= m_lastDay);
}

bool MonthCalendar::canShowEarlier() const
{
    if (!m_firstDay.isValid())
        return true;
    // The month before ends the day before this month; a page of weeks the day before its
    // first day.
    const QDate before = m_format == CalendarFormat::month
                             ? monthCalendarFirstOfMonth(m_focused).addDays(-1)
                             : shownDays().constFirst().addDays(-1);
    // Checking the nearest day beyond the page is enough: if even that lies before the first day,
    // so does the rest of the earlier page. For December, a first day of 30 November still allows
    // the move, a first day of 1 December does not.
    return before >= m_firstDay;
}

bool MonthCalendar::canShowLater() const
{
    if (!m_lastDay.isValid())
        return true;
    const QDate after = m_format == CalendarFormat::month
                            ? monthCalendarFirstOfMonth(m_focused).addMonths(1)
                            : shownDays().constLast().addDays(1);
    return after <= m_lastDay;
}

void MonthCalendar::showEarlier()
{
    if (!canShowEarlier())
        return;
    const int weeks = enumTable<CalendarFormat>().info(m_format).weeks;
    // A month move lands on the 1st, so the length of the month never matters; a move by weeks
    // keeps the weekday. focus() then pulls the result inside the limits.
    focus(m_format == CalendarFormat::month ? monthCalendarFirstOfMonth(m_focused).addMonths(-1)
                                            : m_focused.addDays(-7 * weeks));
}

void MonthCalendar::showLater()
{
    if (!canShowLater())
        return;
    const int weeks = enumTable<CalendarFormat>().info(m_format).weeks;
    focus(m_format == CalendarFormat::month ? monthCalendarFirstOfMonth(m_focused).addMonths(1)
                                            : m_focused.addDays(7 * weeks));
}

void MonthCalendar::focus(QDate day)
{
    // The page moves; the focused day stays where it can be picked, so the page of every
    // format built around it holds a day that can.
    if (m_firstDay.isValid() && day < m_firstDay)
        day = m_firstDay;
    // Clamping still lands on the page asked for, because the callers have checked that it reaches
    // the limit. In two-week format with a Monday start, going on from 10 December 2026 aims at
    // the 24th; a last day of the 22nd gives the 22nd, whose page starts on the 21st all the same.
    if (m_lastDay.isValid() && day > m_lastDay)
        day = m_lastDay;
    m_focused = day;
    rebuildDays();
}

void MonthCalendar::selectDay(QDate day)
{
    if (!isSelectable(day))
        return;
    // Set before focus(), whose rebuild draws the circle from it.
    m_selected = day;
    // A day of a neighbouring month brings its month into view.
    if (m_format == CalendarFormat::month &&
        monthCalendarFirstOfMonth(day) != monthCalendarFirstOfMonth(m_focused))
        focus(day);
    else
        m_focused = day;
    updateLooks();
    // Called last, so an owner that asks for the selected or focused day from here gets the new
    // one.
    if (m_onDaySelected)
        m_onDaySelected(day);
}

void MonthCalendar::changeFormat(CalendarFormat format)
{
    // The format already shown is neither rebuilt nor reported, so an owner may pass back the
    // format it was just told without starting a loop.
    if (format == m_format)
        return;
    m_format = format;
    rebuildDays();
    if (m_onFormatChanged)
        m_onFormatChanged(format);
}

double MonthCalendar::scale() const
{
    return MediaQuery::of(const_cast<MonthCalendar *>(this)).textScaleFactor();
}

int MonthCalendar::rowPixels() const
{
    // At a text scale of 1.5 a row is 44 × 1.5 = 66 pixels high.
    return int(std::lround(rowHeight * scale()));
}

void MonthCalendar::refresh()
{
    Settings *settings = Provider::of<Settings>(this);
    // Without Settings above this widget the week starts on Monday.
    const int weekStart = settings ? settings->weekStart() : 1;
    // Measured once at the current text scale and handed to every cell when it is built, so it has
    // to be known before rebuildDays().
    m_dayTextWidth =
        maxTextSize(QStringLiteral("day"), {QStringLiteral("99")}, monthCalendarDayStyle(), scale())
            .width();
    const ThemeData &theme = CorvaneTheme::of(this);
    const auto tint = std::make_shared<SvgColorFilter>(
        SvgColorFilter::sourceIn(theme.color(ColorRole::generalIcon)));
    m_earlierIcon->setPicture(IconsLarge::chevronLeft().svg().withFilter(tint));
    m_laterIcon->setPicture(IconsLarge::chevronRight().svg().withFilter(tint));
    const QStringList names = DateTimeEx::abbrWeekdays(); // Sunday first
    for (int position = 0; position < 7; ++position) {
        // Sunday is 7 in weekdayAt() but first in the list, so the modulo turns it into index 0.
        m_weekdays[position]->setText(names.value(DayGrid::weekdayAt(position, weekStart) % 7));
        TextStyle style;
        style.color = theme.color(ColorRole::chooserWeekday);
        m_weekdays[position]->setTextStyle(style);
    }
    // Stored before the rebuild, because shownDays() reads it and the days must fall under the
    // names just set.
    m_weekStart = weekStart;
    rebuildDays();
}

void MonthCalendar::rebuildDays()
{
    // Later: the tap that asked for the new page may still be running in one of them.
    for (const QPointer<PillBox> &pill : std::as_const(m_dayPills))
        RetiredViews::retire(pill.data());
    m_dayPills.clear();
    // The cells are plain pointers into the pills just retired, so both lists are emptied together
    // and refilled in the same order; place() pairs them by index.
    m_cells.clear();
    for (const QDate &day : shownDays()) {
        auto *cell = new DayCell(day, m_dayTextWidth);
        PillBox *pill = nullptr;
        if (isSelectable(day)) {
            pill = new PillBoxValue<QDate>(
                cell, day, [this](const QDate &picked) { selectDay(picked); }, this);
        } else {
            // A day outside the limits gets a pill with no tap handler, so tapping it selects
            // nothing.
            PillBox::Options options;
            options.radius = 40;
            options.shrink = true;
            pill = new PillBox(cell, options, this);
        }
        // Qt keeps a child added to an already visible parent hidden until it is shown.
        pill->show();
        m_cells.append(cell);
        m_dayPills.append(pill);
    }
    updateHeader();
    updateLooks();
    place();
}

void MonthCalendar::updateHeader()
{
    m_title->setText(title());
    m_formatButton->label()->setText(CalendarFormats::label(m_format));
    m_formatButton->setToolTip(QStringLiteral("Show ") +
                               CalendarFormats::label(CalendarFormats::next(m_format)).toLower());
    m_earlier->setVisible(canShowEarlier());
    m_later->setVisible(canShowLater());
}

void MonthCalendar::updateLooks()
{
    const QDate today = ViewClock::now().date();
    for (DayCell *cell : std::as_const(m_cells)) {
        DayCell::Look look;
        look.chosen = cell->date() == m_selected;
        look.today = cell->date() == today;
        // Only the month page has days of neighbouring months to set apart; in the week formats
        // every day counts as in the month.
        look.inMonth =
            m_format != CalendarFormat::month ||
            monthCalendarFirstOfMonth(cell->date()) == monthCalendarFirstOfMonth(m_focused);
        look.selectable = isSelectable(cell->date());
        cell->setLook(look);
    }
}

void MonthCalendar::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    place();
}

void MonthCalendar::place()
{
    // Past the maximum the calendar is centred: a widget 600 wide gives 448 for the days and 76 on
    // the left.
    const int width = std::min(this->width(), maxWidth);
    const int left = (this->width() - width) / 2;
    const int headerHeight = m_header->sizeHint().height();
    m_header->setGeometry(left, 0, width, headerHeight);
    int top = headerHeight + 4;
    const double cell = width / 7.0;
    int weekdayHeight = 0;
    for (StyledText *name : std::as_const(m_weekdays))
        weekdayHeight = std::max(weekdayHeight, name->sizeHint().height());
    for (int position = 0; position < 7; ++position) {
        const int x = left + int(std::lround(position * cell));
        m_weekdays[position]->setGeometry(
            x, top, left + int(std::lround((position + 1) * cell)) - x, weekdayHeight);
    }
    top += weekdayHeight + 4;
    const int row = rowPixels();
    for (int i = 0; i < m_dayPills.size(); ++i) {
        PillBox *pill = m_dayPills[i];
        const int column = i % 7;
        // The same rounding as for the weekday names, so each column lines up with its name and
        // the leftover pixels are spread across the columns.
        const int x = left + int(std::lround(column * cell));
        const int w = left + int(std::lround((column + 1) * cell)) - x;
        // The cell first: the pill's layout holds the pill at least as large as its cell.
        m_cells[i]->setFixedSize(w, row);
        pill->setFixedSize(w, row);
        pill->move(x, top + (i / 7) * row);
    }
    const int rows = int((m_dayPills.size() + 6) / 7);
    // The fixed height can bring another resize event and so another place(). It settles because
    // the height follows from the contents and never from the widget's current height.
    setFixedHeight(top + rows * row);
}
