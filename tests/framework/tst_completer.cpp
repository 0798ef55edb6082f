/*
 * Checks that a Completer hands its value to coroutines that await its future before and after
 * completion, and that a second completion changes nothing.
 */
#include "framework/completer.h"
#include "support/test_await.h"

#include "test_registry.h"
#include <QCoroFuture>
#include <QCoroTask>
#include <QTest>
#include <QTimer>

class TestCompleter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void awaitedByManyBeforeAndAfterCompletion()
    {
        Completer<int> completer;
        int seen = 0;
        auto waiter = [&]() -> QCoro::Task<> { seen += co_await completer.future(); };
        startTask(waiter());
        startTask(waiter());
        QTimer::singleShot(1, [&] { completer.complete(5); });
        QTRY_COMPARE(seen, 10);
        completer.complete(7); // ignored
        // The late waiter adds 5 to the 10; had the 7 been taken, `seen` would reach 17.
        startTask(waiter());
        QTRY_COMPARE(seen, 15);
    }
};

CORVANE_TEST_GUILESS_MAIN(TestCompleter)
#include "tst_completer.moc"
