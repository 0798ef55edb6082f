// The timers of the date helpers: the current day with its midnight turn, and the timer that
// re-arms itself at minute or second boundaries. Kept apart from the date arithmetic, which
// also runs under fixed time zones.

#include "framework/log.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/next_timer.h"
#include "utils/extensions/today.h"

#include "test_registry.h"
#include <QCoroTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

// The tests run on a live event loop with real, short delays. After the expected count is reached,
// most wait a little longer and compare again, since an extra tick would only show up later.
class TestTimers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_errors.clear();
        // The sink captures this and fills m_errors, so cleanup takes it off again after each
        // test.
        Log::setErrorSink([this](const QString &error, const QString &) { m_errors << error; });
    }
    void cleanup() { Log::setErrorSink({}); }

    void today()
    {
        Today today;
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime midnight = now.date().startOfDay();
        const QDateTime tomorrow = now.date().addDays(1).startOfDay();
        QCOMPARE(today.start(), midnight);
        QVERIFY(today.isToday(now));
        QVERIFY(today.isToday(midnight));
        // The day is half open: its first millisecond belongs to it, and the next midnight already
        // does not.
        QVERIFY(today.isToday(tomorrow.addMSecs(-1)));
        QVERIFY(!today.isToday(tomorrow));
        QVERIFY(!today.isToday(midnight.addMSecs(-1)));
    }

    void todayCheck()
    {
        Today today;
        QSignalSpy changed(&today, &Today::changed);
        const QDate date = QDate::currentDate();
        today.check(date.startOfDay().addSecs(60));
        QCOMPARE(changed.count(), 0);
        // check goes by the time handed to it, not by the system clock. Given tomorrow's midnight
        // it moves the start there, so the real present no longer counts as today.
        today.check(date.addDays(1).startOfDay());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(today.start(), date.addDays(1).startOfDay());
        QVERIFY(!today.isToday(QDateTime::currentDateTime()));
        // An hour into the day already turned to changes nothing, so no second signal comes.
        today.check(date.addDays(1).startOfDay().addSecs(3600));
        QCOMPARE(changed.count(), 1);
    }

    // The timer set up at construction turns the day at midnight, once.
    void todayAtMidnight()
    {
        const QDateTime lateEvening = QDate::currentDate().addDays(1).startOfDay().addMSecs(-150);
        const qint64 ahead = QDateTime::currentDateTime().msecsTo(lateEvening);
        // The clock is the real one moved by a fixed distance: it starts about 150 ms before
        // midnight and runs at normal speed, so the turn comes within the test.
        Today today(nullptr, [ahead] { return QDateTime::currentDateTime().addMSecs(ahead); });
        QSignalSpy changed(&today, &Today::changed);
        QCOMPARE(today.start(), lateEvening.date().startOfDay());
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(today.start(), lateEvening.date().addDays(1).startOfDay());
        QTest::qWait(100);
        QCOMPARE(changed.count(), 1);
    }

    void nextTimerRepeatsUntilNone()
    {
        int ticks = 0;
        NextTimer timer(1ms, [&ticks](NextTimer &, QDateTime) -> QCoro::Task<NextTimer::Delay> {
            ++ticks;
            // Ticks 1 and 2 answer with 5 ms and re-arm the timer; tick 3 answers with nothing,
            // which stops it.
            co_return ticks < 3 ? NextTimer::Delay(5ms) : std::nullopt;
        });
        QTRY_COMPARE(ticks, 3);
        QVERIFY(timer.isStopped());
        QTest::qWait(50);
        QCOMPARE(ticks, 3);
    }

    void nextTimerCancelInCallback()
    {
        int ticks = 0;
        NextTimer timer(1ms, [&ticks](NextTimer &t, QDateTime) -> QCoro::Task<NextTimer::Delay> {
            ++ticks;
            // The cancel outweighs the delay returned afterwards; otherwise the 1 ms would arm the
            // timer again.
            t.cancel();
            co_return 1ms;
        });
        QTRY_COMPARE(ticks, 1);
        QTest::qWait(50);
        QCOMPARE(ticks, 1);
        QVERIFY(timer.isStopped());
    }

    void nextTimerCancelWhileAnswering()
    {
        int ticks = 0;
        bool answered = false;
        NextTimer timer(1ms, [&](NextTimer &, QDateTime) -> QCoro::Task<NextTimer::Delay> {
            ++ticks;
            QTimer wait;
            wait.start(30ms);
            co_await wait;
            answered = true;
            co_return 1ms;
        });
        QTRY_COMPARE(ticks, 1);
        // The callback is now suspended in its 30 ms wait. Cancelling does not break it off: it
        // still runs to its end, but its answer must no longer re-arm the timer.
        timer.cancel();
        QTRY_VERIFY(answered);
        QTest::qWait(50);
        QCOMPARE(ticks, 1);
    }

    void nextTimerDestroyedWhileAnswering()
    {
        auto ticks = std::make_shared<int>(0);
        auto answered = std::make_shared<bool>(false);
        // State lives in the coroutine's parameters: the timer (and the lambda) go first.
        auto slowTick = [](std::shared_ptr<int> ticks,
                           std::shared_ptr<bool> answered) -> QCoro::Task<NextTimer::Delay> {
            ++*ticks;
            QTimer wait;
            wait.start(30ms);
            co_await wait;
            *answered = true;
            co_return 1ms;
        };
        // This lambda is no coroutine itself: it copies the pointers into the parameters of
        // slowTick, which are kept in the coroutine's frame. Captures of a coroutine lambda would
        // be read through the lambda, gone after the delete.
        auto *timer =
            new NextTimer(1ms, [=](NextTimer &, QDateTime) { return slowTick(ticks, answered); });
        QTRY_COMPARE(*ticks, 1);
        delete timer;
        QTRY_VERIFY(*answered);
        QTest::qWait(30);
        QCOMPARE(*ticks, 1);
    }

    void nextTimerFailingCallback()
    {
        int ticks = 0;
        NextTimer timer(1ms, [&ticks](NextTimer &, QDateTime) -> QCoro::Task<NextTimer::Delay> {
            ++ticks;
            throw std::runtime_error("tick failed");
            // Never reached, but the co_return makes this lambda a coroutine. Without it the
            // exception would leave at the call itself instead of being kept in the task.
            co_return 1ms;
        });
        QTRY_COMPARE(ticks, 1);
        QCOMPARE(m_errors, QStringList{"tick failed"});
        QVERIFY(timer.isStopped());
        QTest::qWait(30);
        QCOMPARE(ticks, 1);
    }

    void nextTimerOnSecond()
    {
        // A clock that stands 10 ms before the next second each time it is read: the ticks
        // follow its boundaries without a real second passing.
        auto reads = std::make_shared<int>(0);
        const QDateTime start = QDateTime::currentDateTime();
        // Moves the time to millisecond 990 of its second: at 250 it adds 740, at 995 it takes off
        // 5.
        const QDateTime base = start.addMSecs(990 - start.time().msec());
        // Each read returns the time one second after the previous read, the first being base
        // itself.
        Clock clock = [reads, base] { return base.addSecs((*reads)++); };
        QList<QDateTime> ticks;
        // The caller owns the timer that onSecond returns, as no parent is given.
        std::unique_ptr<NextTimer> timer(NextTimer::onSecond(
            [&ticks](const QDateTime &time) { ticks << time; }, nullptr, clock));
        QTRY_VERIFY(ticks.size() >= 2);
        timer->cancel();
        // Each tick lands in a later second than the one before.
        QVERIFY(DateTimeEx::secondsSinceEpoch(ticks[1]) > DateTimeEx::secondsSinceEpoch(ticks[0]));
    }

private:
    QStringList m_errors;
};

CORVANE_TEST_GUILESS_MAIN(TestTimers)
#include "tst_timers.moc"
