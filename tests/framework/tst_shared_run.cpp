/*
 * Covers SharedRun and KeyedSharedRun, which let several callers share one coroutine run through
 * futures. The helper coroutines record each start before they first suspend, so a test can tell a
 * shared run from a new one by the count or the list as well as by the value. The runs finish on
 * the event loop, which is why results of fresh runs are awaited with QTRY_VERIFY before they are
 * read.
 */
#include "framework/shared_run.h"

#include "test_registry.h"
#include <QCoroTimer>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// A run that answers `value` after `ms` and counts how often it was started.
QCoro::Task<int> countedRun(int *starts, int value, int ms)
{
    // Counted before the first suspension: a QCoro task starts running when called, so the count
    // is right as soon as the call returns. The pointer must stay valid until then.
    ++*starts;
    co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
    co_return value;
}

// A run that notes its start, then answers `value` (or fails) once `gate` has completed.
QCoro::Task<int> gatedRun(QList<int> *started, int value, QFuture<void> gate, bool fails)
{
    started->append(value);
    // The gate is taken by value, so the coroutine's own copy of the future lasts across the
    // suspension.
    co_await gate;
    if (fails)
        throw std::runtime_error("refused");
    co_return value;
}

QCoro::Task<int> failingRun(int *starts)
{
    ++*starts;
    // Suspending before the throw leaves the run unfinished long enough for a second join to share
    // its failure.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw std::runtime_error("refused");
}

} // namespace

class TestSharedRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void joinsShareOneRunThenStartAnew()
    {
        SharedRun<int> run;
        QVERIFY(!run.hasRun());
        run.forget(); // nothing to forget yet
        int starts = 0;
        // The lambda only calls the coroutine and returns its task. It is not a coroutine itself,
        // so its captures are not needed once the run has started.
        auto first = run.join([&] { return countedRun(&starts, 7, 20); });
        auto second = run.join([&] { return countedRun(&starts, 8, 20); });
        QCOMPARE(starts, 1);
        QTRY_VERIFY(first.isFinished() && second.isFinished());
        QCOMPARE(first.result(), 7);
        // The second join gets 7, not 8: its callable was never called because the first run was
        // still going.
        QCOMPARE(second.result(), 7);
        QVERIFY(!run.hasRun());
        auto third = run.join([&] { return countedRun(&starts, 9, 1); });
        QTRY_VERIFY(third.isFinished());
        QCOMPARE(third.result(), 9);
        QCOMPARE(starts, 2);
    }

    void keptResultUntilRestart()
    {
        SharedRun<int> run(SharedRun<int>::Keep::result);
        int starts = 0;
        auto first = run.join([&] { return countedRun(&starts, 1, 1); });
        QTRY_VERIFY(first.isFinished());
        auto again = run.join([&] { return countedRun(&starts, 2, 1); });
        // A kept result comes back as a finished future without a turn of the event loop, and the
        // callable for 2 is not called.
        QVERIFY(again.isFinished());
        QCOMPARE(again.result(), 1);
        // restart() runs anew despite the kept result, so the two starts are those for 1 and 3.
        auto fresh = run.restart([&] { return countedRun(&starts, 3, 1); });
        QTRY_VERIFY(fresh.isFinished());
        QCOMPARE(fresh.result(), 3);
        QCOMPARE(starts, 2);
    }

    void failureReachesEveryJoinerAndIsNotKept()
    {
        SharedRun<int> run;
        int starts = 0;
        auto first = run.join([&] { return failingRun(&starts); });
        auto second = run.join([&] { return failingRun(&starts); });
        QTRY_VERIFY(first.isFinished() && second.isFinished());
        // result() rethrows the exception stored in the future, so both joiners see the same kind
        // of failure.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, first.result());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, second.result());
        auto retry = run.join([&] { return countedRun(&starts, 5, 1); });
        QTRY_VERIFY(retry.isFinished());
        QCOMPARE(retry.result(), 5);
        QCOMPARE(starts, 2);
    }

    void runOutlivesItsSharedRun()
    {
        // Declared outside the block because the run goes on after the SharedRun is destroyed.
        int starts = 0;
        QFuture<int> future;
        {
            SharedRun<int> run;
            future = run.join([&] { return countedRun(&starts, 4, 10); });
        }
        QTRY_VERIFY(future.isFinished());
        QCOMPARE(future.result(), 4);
    }

    // Queued runs go one at a time in their order, each once the one before has ended, also
    // when that one failed; a join while they wait gets the last one queued.
    void queuedRunsGoInTurn()
    {
        SharedRun<int> run;
        QList<int> started;
        // The gates let the test decide when each run may end, in place of timings.
        Completer<void> first;
        Completer<void> second;
        Completer<void> third;
        const auto a = run.queue([&] { return gatedRun(&started, 1, first.future(), false); });
        const auto b = run.queue([&] { return gatedRun(&started, 2, second.future(), true); });
        const auto c = run.queue([&] { return gatedRun(&started, 3, third.future(), false); });
        // Joins the third run, the last one queued, so 4 never shows up in started and joined
        // answers 3.
        const auto joined = run.join([&] { return gatedRun(&started, 4, third.future(), false); });
        QCOMPARE(started, QList<int>({1}));
        first.complete();
        QTRY_VERIFY(a.isFinished());
        QCOMPARE(a.result(), 1);
        QTRY_COMPARE(started, QList<int>({1, 2}));
        third.complete();
        // The third waits for the second, whatever its own gate says.
        QTest::qWait(20);
        QCOMPARE(started, QList<int>({1, 2}));
        QVERIFY(!c.isFinished());
        // Opening this gate makes the second run throw. The third starts all the same and, its
        // gate being open already, ends at once.
        second.complete();
        QTRY_VERIFY(c.isFinished() && joined.isFinished());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, b.result());
        QCOMPARE(started, QList<int>({1, 2, 3}));
        QCOMPARE(c.result(), 3);
        QCOMPARE(joined.result(), 3);
        QVERIFY(!run.hasRun());
    }

    void keyedRunsShareByKey()
    {
        KeyedSharedRun<QString, int> runs;
        int starts = 0;
        auto a1 = runs.join(QStringLiteral("a"), [&] { return countedRun(&starts, 1, 10); });
        auto a2 = runs.join(QStringLiteral("a"), [&] { return countedRun(&starts, 2, 10); });
        auto b = runs.join(QStringLiteral("b"), [&] { return countedRun(&starts, 3, 10); });
        // Two starts for three joins: one shared by both joins of "a", one for "b".
        QCOMPARE(starts, 2);
        QVERIFY(runs.isRunning(QStringLiteral("a")));
        QTRY_VERIFY(a1.isFinished() && a2.isFinished() && b.isFinished());
        QCOMPARE(a2.result(), 1);
        QCOMPARE(b.result(), 3);
        QVERIFY(!runs.isRunning(QStringLiteral("a")));
    }

    // Kept results answer later joins of the key and of a key added to it, until forgotten.
    void keyedRunsKeepResults()
    {
        KeyedSharedRun<QString, int> runs(KeyedSharedRun<QString, int>::Keep::result);
        int starts = 0;
        const auto first =
            runs.join(QStringLiteral("temp"), [&] { return countedRun(&starts, 1, 10); });
        // The second key is added while the run is still going, and it too gets the result once
        // that arrives.
        runs.alsoUnder(QStringLiteral("temp"), QStringLiteral("server"));
        QTRY_VERIFY(first.isFinished());
        const auto later =
            runs.join(QStringLiteral("temp"), [&] { return countedRun(&starts, 2, 0); });
        const auto renamed =
            runs.join(QStringLiteral("server"), [&] { return countedRun(&starts, 3, 0); });
        QCOMPARE(starts, 1);
        QCOMPARE(later.result(), 1);
        QCOMPARE(renamed.result(), 1);
        // After this the same key starts a new run, which answers 4 instead of the kept 1.
        runs.forgetAll();
        const auto fresh =
            runs.join(QStringLiteral("temp"), [&] { return countedRun(&starts, 4, 0); });
        QTRY_VERIFY(fresh.isFinished());
        QCOMPARE(fresh.result(), 4);
    }
};

CORVANE_TEST_GUILESS_MAIN(TestSharedRun)
#include "tst_shared_run.moc"
