/*
 * Drives DurationDialog over a real window and compares its working start and end, its controls
 * and the event behind it. Each test that needs the dialog builds a DurationRig, which creates a
 * local event, opens the dialog on it and keeps a pointer to it. Choices go through the dialog's
 * own controls or methods, with substitute pickers and a fixed clock giving the answers. The
 * working values may change at once, but the event has to keep its old values until ok(), and for
 * good after cancel().
 */
#include "support/answering_pickers.h"
#include "support/process_state.h"
#include "utils/corvane/calendar_rig.h"
#include "utils/extensions/duration_ex.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/duration_dialog.h"
#include "widgets/general/controls/drop_down.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/time/simple_date.h"
#include "widgets/general/time/simple_time.h"
#include "widgets/view/view_clock.h"

#include <QAbstractItemView>
#include <QTest>
#include <QTimeZone>

#include <algorithm>

#include "test_registry.h"

using namespace std::chrono;

namespace {

// A signed-in client with a new local meeting (nothing is sent while it is local) and a window
// the dialog opens over.
struct DurationRig
{
    // Declared first and so built first and destroyed last: the client is there before the event
    // is created and outlives both event and window.
    CalendarRig calendar;
    QWidget window;
    QSharedPointer<CalendarEvent> event;
    // Not owned; found among the window's children once show() has returned, and null if no dialog
    // was opened. After closing, ask open() instead of using this pointer.
    DurationDialog *dialog = nullptr;

    explicit DurationRig(
        const QDateTime &start, const QDateTime &end,
        const DurationDialog::Durations &durations = DurationDialog::meetingDurations())
    {
        CalendarEventCreateOptions options;
        options.endTime = end;
        // The length is not passed to the dialog separately; it follows from the event's start and
        // end.
        event = CalendarEvent::create(QStringLiteral("meeting"), false, start, options);
        window.resize(640, 480);
        window.show();
        DurationDialog::show(&window, event, durations);
        dialog = window.findChild<DurationDialog *>();
    }

    bool open() const
    {
        // No host and a host without dialogs both count as closed.
        DialogHost *host = DialogHost::of(&window);
        return host && host->topDialog();
    }
};

QList<qint64> durationMinutes(const DurationDialog::Durations &durations)
{
    QList<qint64> list;
    // The cast drops any part of a minute, which loses nothing for the whole-minute lengths used
    // here.
    for (const milliseconds d : durations)
        list.append(duration_cast<minutes>(d).count());
    return list;
}

// Month and year come from CalendarRig::at, so the rows below only name day, hour and minute.
QDateTime durationAt(int day, int hour, int minute = 0)
{
    return CalendarRig::at(day, hour, minute);
}

} // namespace

// The duration dialog: its list of durations, the five-minute corrections of each control, the
// all-day form and what "OK" and "Cancel" leave in the event.
class TestDurationDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void entries_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<qint64>>("expected");
        // The offered lengths are 15, 30, 60, 90 and 120. The current one is put in at its sorted
        // place, 45 between 30 and 60 and 180 at the end, while 60 is already there and must not
        // appear twice.
        QTest::newRow("a length not offered joins the list")
            << 45 << QList<qint64>{15, 30, 45, 60, 90, 120};
        QTest::newRow("an offered length once") << 60 << QList<qint64>{15, 30, 60, 90, 120};
        QTest::newRow("longer than any") << 180 << QList<qint64>{15, 30, 60, 90, 120, 180};
    }
    void entries()
    {
        QFETCH(int, current);
        QFETCH(QList<qint64>, expected);
        // The end is derived from the row's minutes, so the dialog works out the same current
        // length: 45 gives 9:00 to 9:45.
        DurationRig rig(durationAt(10, 9), durationAt(10, 9).addSecs(current * 60));
        QVERIFY(rig.dialog);
        QCOMPARE(durationMinutes(
                     DurationDialog::entries(minutes(current), DurationDialog::meetingDurations())),
                 expected);
        // The drop-down offers them, labelled as durations, with the current one chosen.
        DropDown *list = rig.dialog->durationDropDown();
        QList<qint64> offered;
        // The drop-down keeps its values as milliseconds, 2700000 for 45 minutes, so they are
        // turned into minutes before comparing.
        for (const QVariant &value : list->values())
            offered.append(duration_cast<minutes>(milliseconds(value.toLongLong())).count());
        QCOMPARE(offered, expected);
        QCOMPARE(list->currentText(),
                 DurationEx::shortText(duration_cast<microseconds>(minutes(current))));
        QCOMPARE(list->labels().first(), QStringLiteral("15m"));
    }

    // The open list's entries stand at its right edge, as the chosen one does in the field: the
    // short ones ("1h") end where the long ones ("1h 30m") do.
    void entriesAlignRight()
    {
        // 45 minutes joins the list, which gives it entries of clearly different width.
        DurationRig rig(durationAt(10, 9), durationAt(10, 9).addSecs(45 * 60));
        QVERIFY(rig.dialog);
        DropDown *list = rig.dialog->durationDropDown();
        list->showPopup();
        QAbstractItemView *view = list->view();
        // The rows are measured and grabbed only once the popup is really shown.
        QTRY_VERIFY(view->isVisible());
        QList<int> lefts;
        QList<int> rights;
        for (int row = 0; row < list->count(); ++row) {
            const QRect box = view->visualRect(view->model()->index(row, 0));
            const QImage image = view->viewport()->grab(box).toImage();
            // The background is read from the middle of the left edge, where a right-aligned entry
            // has no text.
            const QColor ground = image.pixelColor(0, image.height() / 2);
            // Starting values that any text pixel replaces. A row without visible text keeps right
            // at -1 and fails the check after the loops.
            int left = image.width();
            int right = -1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // The summed difference of the three channels, 765 at most, has to exceed 120,
                    // so faint smoothing at the edges of letters does not count as text.
                    if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                            std::abs(c.blue() - ground.blue()) >
                        120) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            QVERIFY2(right >= 0, qPrintable(list->itemText(row)));
            lefts << left;
            // Free columns right of the text: in an image 100 wide whose last text column is 91,
            // that is 100 - 1 - 91 = 8.
            rights << image.width() - 1 - right;
        }
        const auto [leastRight, mostRight] = std::minmax_element(rights.begin(), rights.end());
        // One pixel of play, because the last letters of different labels need not end in exactly
        // the same column.
        QVERIFY2(*mostRight - *leastRight <= 1,
                 qPrintable(QStringLiteral("room right of the entries %1, left of them %2")
                                .arg(QDebug::toString(rights), QDebug::toString(lefts))));
        // Equal room on the right alone would not prove the alignment. The widest gap on the right
        // must also be smaller than the narrowest on the left, which centred entries would fail.
        QVERIFY(*std::max_element(rights.begin(), rights.end()) <
                *std::min_element(lefts.begin(), lefts.end()));
        list->hidePopup();
    }

    // Each control with the case where start and end meet: the comparisons differ per control.
    void corrections_data()
    {
        // "chosen" serves as the pickers' answer and as the clock for the "now" buttons. A control
        // takes only its own part of it: the date rows give midnight, yet the expected values keep
        // the old time of day.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("chosen");
        QTest::addColumn<QDateTime>("expectedStart");
        QTest::addColumn<QDateTime>("expectedEnd");
        // The start becomes day 11, 10:00, which lies after the end on day 10, so the end is put
        // five minutes after the new start.
        QTest::newRow("start date after the end")
            << "startDate" << durationAt(10, 10) << durationAt(10, 11) << durationAt(11, 0)
            << durationAt(11, 10) << durationAt(11, 10, 5);
        // A start date moves the end only when the start lies after it. Meeting it exactly is
        // allowed, unlike with the start time in the next row.
        QTest::newRow("start date onto the end: zero length")
            << "startDate" << durationAt(10, 10) << durationAt(11, 10) << durationAt(11, 0)
            << durationAt(11, 10) << durationAt(11, 10);
        QTest::newRow("start time onto the end: end moves")
            << "startTime" << durationAt(10, 10) << durationAt(10, 11) << durationAt(10, 11)
            << durationAt(10, 11) << durationAt(10, 11, 5);
        QTest::newRow("start time before the end")
            << "startTime" << durationAt(10, 10) << durationAt(10, 11) << durationAt(10, 10, 30)
            << durationAt(10, 10, 30) << durationAt(10, 11);
        // 10:59 becomes 11:00, on the five-minute grid. That equals the end, which therefore moves
        // on to 11:05.
        QTest::newRow("start now onto the end")
            << "startNow" << durationAt(10, 10) << durationAt(10, 11) << durationAt(10, 10, 59)
            << durationAt(10, 11) << durationAt(10, 11, 5);
        // For an end date, equality is already too close: the end lands on day 11, 10:00, and the
        // start gives way to 9:55.
        QTest::newRow("end date onto the start: start moves")
            << "endDate" << durationAt(11, 10) << durationAt(12, 10) << durationAt(11, 0)
            << durationAt(11, 9, 55) << durationAt(11, 10);
        QTest::newRow("end date later")
            << "endDate" << durationAt(11, 10) << durationAt(12, 10) << durationAt(13, 0)
            << durationAt(11, 10) << durationAt(13, 10);
        // An end time may meet the start; only one before it, as in the next row, pushes the start
        // back to five minutes before the new end.
        QTest::newRow("end time onto the start: zero length")
            << "endTime" << durationAt(10, 10) << durationAt(10, 11) << durationAt(10, 10)
            << durationAt(10, 10) << durationAt(10, 10);
        QTest::newRow("end time before the start")
            << "endTime" << durationAt(10, 10) << durationAt(10, 11) << durationAt(10, 9, 30)
            << durationAt(10, 9, 25) << durationAt(10, 9, 30);
        // 9:59 becomes 10:00 and meets the start. Unlike a picked end time, this moves the start,
        // to 9:55.
        QTest::newRow("end now onto the start")
            << "endNow" << durationAt(10, 10) << durationAt(10, 11) << durationAt(10, 9, 59)
            << durationAt(10, 9, 55) << durationAt(10, 10);
    }
    void corrections()
    {
        QFETCH(QString, control);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDateTime, chosen);
        QFETCH(QDateTime, expectedStart);
        QFETCH(QDateTime, expectedEnd);
        DurationRig rig(start, end);
        QVERIFY(rig.dialog);
        // The substitute pickers have to be in place, with their answers set, before a control is
        // asked to pick.
        auto pickers = AnsweringPickers::install();
        pickers->date = chosen.date();
        pickers->time = chosen.time();
        ViewClock::Override clock(chosen);
        if (control == QLatin1String("startDate"))
            rig.dialog->startDateView()->pick();
        else if (control == QLatin1String("startTime"))
            rig.dialog->startTimeView()->pick();
        else if (control == QLatin1String("endDate"))
            rig.dialog->endDateView()->pick();
        else if (control == QLatin1String("endTime"))
            rig.dialog->endTimeView()->pick();
        else if (control == QLatin1String("startNow"))
            QTest::mouseClick(rig.dialog->startNowButton(), Qt::LeftButton);
        else
            QTest::mouseClick(rig.dialog->endNowButton(), Qt::LeftButton);
        // Polled, since a picker's answer may reach the dialog only after pick() has returned.
        QTRY_COMPARE(rig.dialog->startTime(), expectedStart);
        QTRY_COMPARE(rig.dialog->endTime(), expectedEnd);
        // The controls show the working values; the event is untouched until "OK".
        QCOMPARE(rig.dialog->startTimeView()->dateTime(), expectedStart);
        QCOMPARE(rig.dialog->endDateView()->dateTime(), expectedEnd);
        QCOMPARE(rig.event->startTime(), start);
        QCOMPARE(rig.event->endTime(), end);
    }

    void choosingADurationMovesTheEnd()
    {
        DurationRig rig(durationAt(10, 9), durationAt(10, 9, 45));
        DropDown *list = rig.dialog->durationDropDown();
        // Looked up by label because the current 45 minutes joins the list and shifts what
        // follows: "1h 30m" is at index 4 here, not 3.
        list->choose(int(list->labels().indexOf(QStringLiteral("1h 30m"))));
        // The start stays at 9:00, and 90 minutes later is 10:30.
        QCOMPARE(rig.dialog->endTime(), durationAt(10, 10, 30));
        QCOMPARE(list->currentText(), QStringLiteral("1h 30m"));
    }

    void allDayHidesTheTimes()
    {
        DurationRig rig(durationAt(10, 9), durationAt(11, 17));
        // Checked before the switch is clicked, so that the hidden state below is known to come
        // from the click.
        QVERIFY(rig.dialog->startTimeView()->isVisible());
        QVERIFY(rig.dialog->durationDropDown()->isVisible());
        QTest::mouseClick(rig.dialog->allDaySwitch(), Qt::LeftButton);
        QVERIFY(rig.dialog->allDay());
        QVERIFY(!rig.dialog->startTimeView()->isVisible());
        QVERIFY(!rig.dialog->endTimeView()->isVisible());
        QVERIFY(!rig.dialog->durationDropDown()->isVisible());
        QVERIFY(rig.dialog->durationText()->isVisible());
        // From day 10, 9:00 to day 11, 17:00 are 32 hours, but all-day counts both days touched,
        // hence two.
        QCOMPARE(rig.dialog->durationText()->text(), QStringLiteral("2d"));
    }

    // All-day lengths count calendar days, so a change of clocks inside does not cost a day.
    void allDayCountsCalendarDays_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("text");
        // A named zone keeps the rows independent of the zone of the machine that runs them.
        const QTimeZone berlin("Europe/Berlin");
        QTest::newRow("one day") << QDateTime(QDate(2031, 3, 10), QTime(9, 0), berlin)
                                 << QDateTime(QDate(2031, 3, 10), QTime(10, 0), berlin) << "1d";
        // The clocks go forward on 30 March 2031, so the two days last only 47 hours; dividing
        // that by 24 and rounding down would give one day.
        QTest::newRow("two days over the spring change")
            << QDateTime(QDate(2031, 3, 29), QTime(0, 0), berlin)
            << QDateTime(QDate(2031, 3, 30), QTime(0, 0), berlin) << "2d";
        // The opposite case: 26 October 2031 has 25 hours, so the two days last 49.
        QTest::newRow("two days over the autumn change")
            << QDateTime(QDate(2031, 10, 25), QTime(12, 0), berlin)
            << QDateTime(QDate(2031, 10, 26), QTime(12, 0), berlin) << "2d";
    }
    void allDayCountsCalendarDays()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, text);
        DurationEx::ShortTextOptions allDay;
        allDay.allDay = true;
        // Called directly on the class, with the last argument asking for the all-day count; no
        // rig or window is needed.
        const milliseconds length = DurationDialog::durationOf(start, end, true);
        QCOMPARE(DurationEx::shortText(duration_cast<microseconds>(length), allDay), text);
    }

    void okSavesAllThreeAndCloses()
    {
        DurationRig rig(durationAt(10, 9), durationAt(10, 10));
        // 11:02 is off the five-minute grid, so "now" gives an end of 11:00, the value expected in
        // the event after ok().
        ViewClock::Override clock(durationAt(10, 11, 2));
        QTest::mouseClick(rig.dialog->endNowButton(), Qt::LeftButton);
        QTest::mouseClick(rig.dialog->allDaySwitch(), Qt::LeftButton);
        // Both controls have been used by now, yet the event still has its old end.
        QCOMPARE(rig.event->endTime(), durationAt(10, 10));
        rig.dialog->ok();
        QCOMPARE(rig.event->startTime(), durationAt(10, 9));
        QCOMPARE(rig.event->endTime(), durationAt(10, 11));
        QVERIFY(rig.event->allDay());
        // The host may drop the dialog a little after ok() returns, hence the polling.
        QTRY_VERIFY(!rig.open());
        // A local event changes only locally.
        QCOMPARE(rig.calendar.sentArgs(QStringLiteral("calendar.event.set")).size(), 0);
    }

    void cancelChangesNothing()
    {
        DurationRig rig(durationAt(10, 9), durationAt(10, 10));
        // This puts the working end at 9:15 and the next line turns all-day on, so both checks at
        // the end would notice a change that leaked into the event.
        rig.dialog->chooseDuration(minutes(15));
        rig.dialog->setAllDay(true);
        rig.dialog->cancel();
        QTRY_VERIFY(!rig.open());
        QCOMPARE(rig.event->endTime(), durationAt(10, 10));
        QVERIFY(!rig.event->allDay());
    }
};

CORVANE_TEST_MAIN(TestDurationDialog)
#include "tst_duration_dialog.moc"
