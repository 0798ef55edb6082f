/*
 * Checks the time views against a clock the test controls. SteppedViewClock is moved by hand while
 * the views' own timers run in real time, so a test starts just before a boundary, sets the clock
 * just past it and waits for the view to catch up. Where no tick matters, ViewClock::Override
 * holds one moment still. Either clock is made before the view, which reads it on construction.
 * Picks go to AnsweringPickers, which takes the place of the real dialogs and gives the answer set
 * beforehand.
 */
#include "support/answering_pickers.h"
#include "support/stepped_view_clock.h"
#include "support/test_await.h"
#include "utils/extensions/date_time_ex.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/time/countdown_timer.h"
#include "widgets/general/time/date_time_pickers.h"
#include "widgets/general/time/from_time_short.h"
#include "widgets/general/time/one_minute_builder.h"
#include "widgets/general/time/one_second_builder.h"
#include "widgets/general/time/simple_date.h"
#include "widgets/general/time/simple_date_time.h"
#include "widgets/general/time/simple_time.h"
#include "widgets/view/view_clock.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// Times made here share one date, so tests can name a moment by its time of day alone.
QDateTime timeViewsAt(int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(2025, 3, 7), QTime(hour, minute, second, ms));
}

} // namespace

class TestTimeViews : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test, so the pickers installed by one test do not serve the next.
    void cleanup() { DateTimePickers::setInstance(nullptr); }

    // The builder runs once at once, then at the minute boundary with the tick's own time.
    void oneMinuteBuilderTicksOnTheBoundary()
    {
        // Only 300 ms before the minute, which keeps the real wait for the timer short.
        SteppedViewClock clock(timeViewsAt(10, 15, 59, 700));
        QList<QDateTime> seen;
        OneMinuteBuilder view([&](QWidget *context, const QDateTime &now) {
            seen.append(now);
            return new QLabel(DateTimeEx::shortTime(now), context);
        });
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().time().minute(), 15);
        // Set 20 ms past the boundary, as a timer would find it. The view has to take its time
        // from the clock when the tick comes, not from the moment it was made.
        clock.set(timeViewsAt(10, 16, 0, 20));
        QTRY_COMPARE(seen.size(), 2);
        QCOMPARE(view.now(), seen.last());
        // The bounds allow the clock to have moved on a little, but by less than a second.
        QVERIFY(seen.last() >= timeViewsAt(10, 16));
        QVERIFY(seen.last() < timeViewsAt(10, 16, 1));
        QCOMPARE(qobject_cast<QLabel *>(view.content())->text(),
                 DateTimeEx::shortTime(timeViewsAt(10, 16)));
    }

    // Every whole second; the content is replaced, not piled up.
    void oneSecondBuilderTicksEverySecond()
    {
        // 400 ms before the next whole second, so the first tick is due early.
        SteppedViewClock clock(timeViewsAt(8, 0, 0, 600));
        QList<QDateTime> seen;
        OneSecondBuilder view([&](QWidget *context, const QDateTime &now) {
            seen.append(now);
            return new QLabel(context);
        });
        QCOMPARE(seen.size(), 1);
        for (int second = 1; second <= 2; ++second) {
            clock.set(timeViewsAt(8, 0, second, 20));
            // The first entry is from the build on construction, so after tick 1 there are two
            // entries, and seen[1] belongs to second 1.
            QTRY_COMPARE(seen.size(), second + 1);
            QCOMPARE(seen[second].time().second(), second);
        }
        // Three builds have made three labels by now, and one is left.
        QCOMPARE(view.findChildren<QLabel *>().size(), 1);
    }

    void builderTimerEndsWithTheView()
    {
        // The tick would be due 100 ms from here, so the 300 ms wait further down is long enough
        // for a timer left running to show itself.
        SteppedViewClock clock(timeViewsAt(8, 0, 0, 900));
        int builds = 0;
        auto *view = new OneSecondBuilder([&](QWidget *context, const QDateTime &) {
            ++builds;
            return new QLabel(context);
        });
        delete view;
        // Past the next whole second: a timer left behind would build again.
        clock.set(timeViewsAt(8, 0, 1, 20));
        QTest::qWait(300);
        QCOMPARE(builds, 1);
    }

    // 59 minutes and almost a minute ago: "59m", then "1h" right after the boundary.
    void fromTimeShortRefreshesWhenTheTextChanges()
    {
        // The age is 59 minutes and 59.8 seconds, so the text must change in 200 ms.
        const QDateTime now = timeViewsAt(12, 0, 59, 800);
        SteppedViewClock clock(now);
        FromTimeShort view(timeViewsAt(11, 1));
        QCOMPARE(view.text(), QStringLiteral("59m"));
        QVERIFY(view.timer().isActive());
        // One millisecond is allowed for rounding up. A longer interval would leave the old text
        // standing past the boundary.
        QVERIFY(view.timer().interval() <= 200 + 1);
        // The age is now one hour and 20 ms. The text next changes at 13:01, almost 60 minutes
        // away, so the interval checked below must be above 50 minutes.
        clock.set(timeViewsAt(12, 1, 0, 20));
        QTRY_COMPARE(view.text(), QStringLiteral("1h"));
        // Then the next refresh waits for the next whole hour.
        QVERIFY(view.timer().interval() > 50 * 60 * 1000);
        // The tooltip gives the moment itself, which the short text leaves out.
        QVERIFY(view.toolTip().contains(QStringLiteral("11:01")));
    }

    void fromTimeShortInTheFutureIsNow()
    {
        // The target is 30 seconds ahead of this clock. The text must not count towards it or show
        // a negative age.
        ViewClock::Override clock(timeViewsAt(12, 0));
        FromTimeShort view(timeViewsAt(12, 0, 30));
        QCOMPARE(view.text(), QStringLiteral("now"));
    }

    void countdownText_data()
    {
        QTest::addColumn<int>("remainingSeconds");
        QTest::addColumn<bool>("withinFiveMinutes");
        QTest::addColumn<bool>("showsSeconds");
        // The odd 7 seconds make sure there is something to show if seconds were written by
        // mistake.
        QTest::newRow("more than the limit: no seconds") << 3 * 3600 + 10 * 60 + 7 << true << false;
        // Exactly 300 seconds: the limit itself belongs to the range that shows seconds.
        QTest::newRow("at the limit: seconds") << 5 * 60 << true << true;
        QTest::newRow("within the limit: seconds") << 4 * 60 + 30 << true << true;
        // The same remaining time as the first row, so the missing limit alone accounts for the
        // seconds.
        QTest::newRow("no limit: seconds") << 3 * 3600 + 10 * 60 + 7 << false << true;
    }

    void countdownText()
    {
        QFETCH(int, remainingSeconds);
        QFETCH(bool, withinFiveMinutes);
        QFETCH(bool, showsSeconds);
        const QDateTime now = timeViewsAt(9, 0);
        // The clock stands still, so the time left is exactly the row's number of seconds and
        // cannot slip below the limit during the test.
        ViewClock::Override clock(now);
        CountdownTimer::Options options;
        if (withinFiveMinutes)
            options.showSecondsWithin = std::chrono::minutes(5);
        CountdownTimer view(now.addSecs(remainingSeconds), options);
        const QString text = view.text();
        // Seconds come last in the text, so its final letter tells whether they were written.
        QCOMPARE(text.endsWith(QLatin1Char('s')), showsSeconds);
        QVERIFY(text.contains(QLatin1Char('m')));
    }

    // Past the target: onDone once per tick, always after the build, never inside it.
    void countdownPastTheTargetCallsOnDoneEveryTick()
    {
        SteppedViewClock clock(timeViewsAt(9, 0, 0, 500));
        int done = 0;
        CountdownTimer::Options options;
        options.onDone = [&] { ++done; };
        // The target is already a minute in the past. Even so the constructor must not call
        // onDone, which the check for zero below shows; the first call waits for the next tick.
        CountdownTimer view(timeViewsAt(8, 59), options);
        QCOMPARE(done, 0);
        clock.set(timeViewsAt(9, 0, 1, 20));
        QTRY_COMPARE(done, 1);
        // A second tick calls it again: passing the target does not end the calls, so onDone has
        // to bear being repeated.
        clock.set(timeViewsAt(9, 0, 2, 20));
        QTRY_COMPARE(done, 2);
    }

    void simpleTimeRounding_data()
    {
        QTest::addColumn<QTime>("picked");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime day = timeViewsAt(0, 0);
        // Picks go to the nearest five minutes: 14:32 is two past the mark and falls to 14:30,
        // while 14:33 is two short of the next and rises to 14:35.
        QTest::newRow("14:32 down") << QTime(14, 32) << timeViewsAt(14, 30);
        QTest::newRow("14:33 up") << QTime(14, 33) << timeViewsAt(14, 35);
        QTest::newRow("on the mark") << QTime(9, 15) << timeViewsAt(9, 15);
        QTest::newRow("seconds dropped") << QTime(9, 15, 59) << timeViewsAt(9, 15);
        // Rounding up would give midnight of the next day, so the last mark of the same day,
        // 23:55, is used instead.
        QTest::newRow("23:58 stays on its day") << QTime(23, 58) << timeViewsAt(23, 55);
        QTest::newRow("00:02 down to midnight") << QTime(0, 2) << day;
    }

    void simpleTimeRounding()
    {
        QFETCH(QTime, picked);
        QFETCH(QDateTime, expected);
        // The shown value supplies the date alone. Its 11 seconds must not turn up in the result,
        // and none of the expected values has seconds.
        SimpleTime view(timeViewsAt(11, 11, 11), {}, {});
        QCOMPARE(view.pickedValue(picked), expected);
    }

    // A pick reports the new value; the same value, or a cancel, reports nothing.
    void simpleTimePick()
    {
        auto pickers = std::make_shared<AnsweringPickers>();
        DateTimePickers::setInstance(pickers);
        QList<QDateTime> changes;
        SimpleTime view(timeViewsAt(14, 30), [&](const QDateTime &v) { changes.append(v); }, {});
        // 14:32 rounds to 14:30, the value already shown, so it counts as no change even though
        // the picker gave a different time.
        pickers->time = QTime(14, 32);
        view.pick();
        QTRY_COMPARE(pickers->opened, 1);
        QCOMPARE(changes, QList<QDateTime>());
        // 16:04 rounds to 16:05, which differs from the shown time and is reported once.
        pickers->time = QTime(16, 4);
        view.pick();
        QTRY_COMPARE(changes, QList<QDateTime>{timeViewsAt(16, 5)});
        // An empty time is the answer of a cancelled picker.
        pickers->time.reset();
        view.pick();
        // A cancel reports nothing to wait for, so the test waits for the third opening and then
        // looks at the count.
        QTRY_COMPARE(pickers->opened, 3);
        QCOMPARE(changes.size(), 1);
    }

    void simpleDatePick()
    {
        auto pickers = std::make_shared<AnsweringPickers>();
        DateTimePickers::setInstance(pickers);
        QList<QDateTime> changes;
        // The 15 seconds are there to show that choosing another date keeps the whole time of day.
        const QDateTime shown = timeViewsAt(14, 30, 15);
        SimpleDate view(shown, [&](const QDateTime &v) { changes.append(v); }, {}, {});
        pickers->date = shown.date();
        view.pick();
        QTRY_COMPARE(pickers->opened, 1);
        QCOMPARE(changes.size(), 0);
        pickers->date = QDate(2025, 4, 1);
        view.pick();
        QTRY_COMPARE(changes.size(), 1);
        QCOMPARE(changes.first(), QDateTime(QDate(2025, 4, 1), QTime(14, 30, 15)));
        // The view goes on showing its old value after the report; showing the new one is left to
        // whoever receives it.
        QCOMPARE(view.dateTime(), shown);
    }

    void simpleDateTimeTexts()
    {
        ViewClock::Override clock(timeViewsAt(9, 0));
        const QDateTime when = QDateTime(QDate(2025, 3, 12), QTime(15, 45));
        SimpleDateTime allDay(when, {}, {}, true);
        QVERIFY(allDay.text().endsWith(QStringLiteral(", all day")));
        QVERIFY(!allDay.text().contains(DateTimeEx::shortTime(when)));
        SimpleDateTime timed(when, {}, {}, false);
        QVERIFY(timed.text().endsWith(QStringLiteral(", ") + DateTimeEx::shortTime(when)));
        // With a callback the view is made of separate parts, yet its text must read the same as
        // the plain form.
        SimpleDateTime tappable(
            when, [](const QDateTime &) {}, {}, false);
        QCOMPARE(tappable.text(), timed.text());
        QVERIFY(tappable.findChild<SimpleTime *>());
        // An all-day view has no time to choose, so there must be no time part to tap.
        SimpleDateTime tappableAllDay(
            when, [](const QDateTime &) {}, {}, true);
        QVERIFY(!tappableAllDay.findChild<SimpleTime *>());
    }

    // The tappable date and time stand against the comma between them as the plain text does:
    // "Today, 7:30", never "Today , 7:30".
    void simpleDateTimeHasNoGapBeforeTheComma()
    {
        // The same day as the shown time, so the date part reads "Today" and has a short, known
        // text to measure.
        ViewClock::Override clock(timeViewsAt(7, 0));
        QWidget window;
        auto *row = new QVBoxLayout(&window);
        auto *view = new SimpleDateTime(
            timeViewsAt(7, 30), [](const QDateTime &) {}, {}, false);
        row->addWidget(view);
        window.resize(400, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *date = view->findChild<SimpleDate *>();
        QVERIFY(date);
        QLabel *dateText = date->findChild<QLabel *>();
        QCOMPARE(dateText->text(), QStringLiteral("Today"));
        // The width the text itself needs. The window is far wider, so a date part that stretched
        // to fill its row would exceed this and push the comma away; one pixel is left for
        // rounding.
        const int advance = dateText->fontMetrics().horizontalAdvance(dateText->text());
        QTRY_VERIFY2(
            date->width() <= advance + 1,
            qPrintable(QStringLiteral("%1 px for %2 px of text").arg(date->width()).arg(advance)));
    }
};

CORVANE_TEST_MAIN(TestTimeViews)
#include "tst_time_views.moc"
