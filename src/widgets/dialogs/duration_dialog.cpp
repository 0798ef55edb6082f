/*
 * Edits the start, end and all-day flag of a calendar event on copies, and hands them to the event
 * only on OK. Each input handler changes the copies, moves the other end where the order of start
 * and end would break, and then calls `sync()`, which writes the copies back into all the inputs.
 * The duration is not stored: it is worked out from start, end and flag whenever it is needed, and
 * choosing one moves the end.
 */
#include "widgets/dialogs/duration_dialog.h"

#include "framework/detached.h"
#include "utils/corvane/calendar_event.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/duration_ex.h"
#include "widgets/color_role.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/custom_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/drop_down.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/menu/menu_cancel_save.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/time/simple_date.h"
#include "widgets/general/time/simple_time.h"
#include "widgets/svg/standard_icons.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/view_clock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

using namespace std::chrono;

namespace {

// Cuts off the seconds: 90 seconds count as 1 minute. Used for ordering only, never for the stored
// times.
qint64 wholeMinutes(milliseconds duration)
{
    return duration_cast<minutes>(duration).count();
}

QString durationLabel(milliseconds duration, bool allDay = false)
{
    DurationEx::ShortTextOptions options;
    options.allDay = allDay;
    return DurationEx::shortText(duration_cast<microseconds>(duration), options);
}

// A cell of the table that keeps the row at least `DurationDialog::rowHeight` high.
QWidget *durationSpacerCell()
{
    auto *cell = new QWidget;
    // The width also keeps the first column as wide as the clock in the row above.
    cell->setFixedSize(DurationDialog::iconWidth, DurationDialog::rowHeight);
    return cell;
}

} // namespace

const DurationDialog::Durations &DurationDialog::quickDurations()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Durations list{minutes(5), minutes(15), minutes(30), minutes(60)};
    return list;
}

const DurationDialog::Durations &DurationDialog::meetingDurations()
{
    static const Durations list{minutes(15), minutes(30), minutes(60), minutes(90), minutes(120)};
    return list;
}

// An all-day span counts both its first and its last day and ignores the times of day: 3 May to 3
// May is 24 hours, 3 May to 5 May is 72. Each day counts as 24 hours, even one on which the clocks
// change. Otherwise it is the time elapsed, negative if `end` lies before `start`.
milliseconds DurationDialog::durationOf(const QDateTime &start, const QDateTime &end, bool allDay)
{
    if (!allDay)
        return milliseconds(start.msecsTo(end));
    const qint64 days = start.date().daysTo(end.date()) + 1;
    return duration_cast<milliseconds>(hours(24) * days);
}

// Puts `current` among the offered durations exactly once. With 5, 15, 30 and 60 offered, a
// current 45 gives 5, 15, 30, 45, 60, and a current 15 leaves the four as they are.
DurationDialog::Durations DurationDialog::entries(milliseconds current, const Durations &durations)
{
    Durations list{current};
    for (const milliseconds offered : durations) {
        if (offered != current)
            list.append(offered);
    }
    // The sort compares whole minutes and is stable, and `current` was put in first: 15 minutes 20
    // seconds therefore stands before the offered 15 minutes.
    std::stable_sort(list.begin(), list.end(), [](milliseconds a, milliseconds b) {
        return wholeMinutes(a) < wholeMinutes(b);
    });
    return list;
}

// `event` must not be null, as its times and flag are read in the initializers. They are read this
// once, so a later change to the event does not reach an open dialog.
DurationDialog::DurationDialog(QSharedPointer<CalendarEvent> event, Durations durations,
                               QWidget *parent)
    : WatchingWidget(parent), m_event(std::move(event)), m_durations(std::move(durations)),
      m_startTime(m_event->startTime()), m_endTime(m_event->endTime()), m_allDay(m_event->allDay()),
      m_clock(new SvgPictureView),
      m_allDaySwitch(new ToggleSwitch(m_allDay, [this](bool value) { setAllDay(value); })),
      m_startDate(new SimpleDate(
          m_startTime, [this](const QDateTime &value) { chooseStartDate(value); }, TextStyle(),
          SimpleDate::Options{true, false})),
      m_startTimeView(new SimpleTime(
          m_startTime, [this](const QDateTime &value) { chooseStartTime(value); }, TextStyle())),
      m_endDate(new SimpleDate(
          m_endTime, [this](const QDateTime &value) { chooseEndDate(value); }, TextStyle(),
          SimpleDate::Options{true, false})),
      m_endTimeView(new SimpleTime(
          m_endTime, [this](const QDateTime &value) { chooseEndTime(value); }, TextStyle())),
      m_startNow(TextButton::text(QStringLiteral("now"), [this] { startNow(); })),
      m_endNow(TextButton::text(QStringLiteral("now"), [this] { endNow(); })),
      m_durationDropDown(new DropDown(
          [this](const QVariant &value) { chooseDuration(milliseconds(value.toLongLong())); })),
      m_durationText(new StyledText)
{
    setObjectName(QStringLiteral("DurationDialog"));
    setAccessibleName(QStringLiteral("Duration"));
    m_clock->setFixedWidth(iconWidth);
    m_allDaySwitch->setAccessibleName(QStringLiteral("All day"));
    m_startDate->setAccessibleName(QStringLiteral("Start date"));
    m_startTimeView->setAccessibleName(QStringLiteral("Start time"));
    m_endDate->setAccessibleName(QStringLiteral("End date"));
    m_endTimeView->setAccessibleName(QStringLiteral("End time"));
    m_startNow->setAccessibleName(QStringLiteral("Start now"));
    m_endNow->setAccessibleName(QStringLiteral("End now"));
    m_startNow->setFixedWidth(nowWidth);
    m_endNow->setFixedWidth(nowWidth);
    m_durationDropDown->setAccessibleName(QStringLiteral("Duration"));
    m_durationDropDown->setLabelAlignment(Qt::AlignRight);
    m_durationText->setAccessibleName(QStringLiteral("Duration"));
    m_durationText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *table = new QGridLayout;
    table->setContentsMargins(0, 0, 0, 0);
    table->setHorizontalSpacing(8);
    table->setVerticalSpacing(0);
    // The second column takes all spare width, which pushes the times and the "now" buttons to the
    // right edge.
    table->setColumnStretch(1, 1);
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    table->addWidget(m_clock, 0, 0, Qt::AlignCenter);
    table->addWidget(new StyledText(QStringLiteral("All day")), 0, 1, left);
    table->addWidget(m_allDaySwitch, 0, 2, right);
    table->addWidget(durationSpacerCell(), 1, 0);
    table->addWidget(m_startDate, 1, 1, left);
    table->addWidget(m_startTimeView, 1, 2, right);
    table->addWidget(m_startNow, 1, 3, Qt::AlignVCenter);
    table->addWidget(durationSpacerCell(), 2, 0);
    table->addWidget(m_endDate, 2, 1, left);
    table->addWidget(m_endTimeView, 2, 2, right);
    table->addWidget(m_endNow, 2, 3, Qt::AlignVCenter);
    table->addWidget(durationSpacerCell(), 3, 0);
    table->addWidget(new StyledText(QStringLiteral("Duration")), 3, 1, left);
    // The drop-down and the plain text share this cell; `sync()` shows one and hides the other, so
    // they never overlap.
    table->addWidget(m_durationDropDown, 3, 2, right);
    table->addWidget(m_durationText, 3, 2, right);
    column->addLayout(table);

    column->addSpacing(buttonGap);
    column->addWidget(new MenuCancelSave([this] { cancel(); }, [this] { ok(); },
                                         MenuCancelSave::Spacing{buttonGap, QMargins()}));
    // Fills the duration cell and hides what does not fit the flag before the dialog is first
    // shown.
    sync();
}

void DurationDialog::show(QWidget *context, QSharedPointer<CalendarEvent> event,
                          Durations durations)
{
    CustomDialog::Options options;
    options.padding = QMargins(padding, padding, padding, padding);
    auto *dialog =
        new CustomDialog(new DurationDialog(std::move(event), std::move(durations)), options);
    // The dialog closes itself; nobody waits for its answer.
    DialogHost::open(context, dialog);
}

milliseconds DurationDialog::duration() const
{
    return durationOf(m_startTime, m_endTime, m_allDay);
}

// Only the flag changes. The times of day stay in the copies, so switching all-day on and off
// again brings the same times back.
void DurationDialog::setAllDay(bool allDay)
{
    m_allDay = allDay;
    sync();
}

// A start later than the end moves the end to `gap` after the new start. A start equal to the end
// is kept and gives a duration of zero.
void DurationDialog::chooseStartDate(const QDateTime &start)
{
    m_startTime = start;
    if (m_startTime > m_endTime)
        m_endTime = m_startTime.addMSecs(milliseconds(gap).count());
    sync();
}

// Unlike a chosen date, a start time equal to the end also moves the end, so the event keeps at
// least `gap` here.
void DurationDialog::chooseStartTime(const QDateTime &start)
{
    m_startTime = start;
    if (m_startTime >= m_endTime)
        m_endTime = m_startTime.addMSecs(milliseconds(gap).count());
    sync();
}

void DurationDialog::startNow()
{
    // Goes through the same path as a time picked by hand, so an end that is already past moves
    // along.
    chooseStartTime(DateTimeEx::atFiveMinutes(ViewClock::now()));
}

// The mirror of choosing a start: an end at or before the start pulls the start back to `gap`
// before the new end.
void DurationDialog::chooseEndDate(const QDateTime &end)
{
    m_endTime = end;
    if (m_endTime <= m_startTime)
        m_startTime = m_endTime.addMSecs(-milliseconds(gap).count());
    sync();
}

// Here only an end strictly before the start moves it; an end equal to the start stays and gives a
// duration of zero.
void DurationDialog::chooseEndTime(const QDateTime &end)
{
    m_endTime = end;
    if (m_endTime < m_startTime)
        m_startTime = m_endTime.addMSecs(-milliseconds(gap).count());
    sync();
}

void DurationDialog::endNow()
{
    // Uses the date handler and not the time handler, so an end that falls exactly on the start
    // moves the start back as well.
    chooseEndDate(DateTimeEx::atFiveMinutes(ViewClock::now()));
}

// The start stays fixed and the end follows: 10:00 with 90 minutes ends at 11:30.
void DurationDialog::chooseDuration(milliseconds duration)
{
    m_endTime = m_startTime.addMSecs(duration.count());
    sync();
}

void DurationDialog::ok()
{
    CalendarEventChanges changes;
    // All three values are set, even those the user left alone, so start, end and flag reach the
    // event together.
    changes.startTime = m_startTime;
    changes.endTime = m_endTime;
    changes.allDay = m_allDay;
    // The dialog closes at once; the event shows the change while the save runs.
    detached(m_event->save(std::move(changes)), QStringLiteral("Saving the event's times"));
    // Closes without a value, since `show()` does not look at the answer; the result has already
    // gone to the event.
    DialogHost::close(this);
}

void DurationDialog::cancel()
{
    DialogHost::close(this);
}

void DurationDialog::refresh()
{
    // The colour is part of the picture, so a new picture is made at each refresh for the clock to
    // follow the theme.
    m_clock->setPicture(
        StandardIcons::clock(CorvaneTheme::of(this).color(ColorRole::schemeOnSurface)));
    WatchingWidget::refresh();
}

// Must run after every change of the three copies, or the inputs and the duration show old values.
// It reads the copies and does not correct them, so a handler has to restore the order of start
// and end before calling it.
void DurationDialog::sync()
{
    m_allDaySwitch->setValue(m_allDay);
    m_startDate->setDateTime(m_startTime);
    m_endDate->setDateTime(m_endTime);
    m_startTimeView->setDateTime(m_startTime);
    m_endTimeView->setDateTime(m_endTime);
    m_startTimeView->setVisible(!m_allDay);
    m_endTimeView->setVisible(!m_allDay);

    const milliseconds current = duration();
    m_durationText->setVisible(m_allDay);
    m_durationDropDown->setVisible(!m_allDay);
    if (m_allDay) {
        // The hidden drop-down keeps its old items here; they are built anew when all-day is
        // switched off, since that calls `sync()` again.
        m_durationText->setText(durationLabel(current, true));
        return;
    }
    QList<DropDown::Item> items;
    int selected = 0;
    // `entries` puts the current duration into the list, so the loop finds it and the drop-down
    // can show a length that is not among the offered ones.
    const Durations list = entries(current, m_durations);
    for (qsizetype i = 0; i < list.size(); ++i) {
        // The item's value is the length in milliseconds, 1800000 for half an hour, which the
        // drop-down's handler reads back as a 64-bit number.
        items.append({durationLabel(list[i]), QVariant::fromValue(qlonglong(list[i].count()))});
        if (list[i] == current)
            selected = int(i);
    }
    m_durationDropDown->setItems(items, selected);
}
