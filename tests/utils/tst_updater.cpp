#include "framework/log.h"
#include "utils/mixins/updater.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

#include "test_registry.h"
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

// Lets the runs of a host proceed one at a time (a waiting run resumes on the next turn of
// the event loop after the gate opens).
class Gate : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

// Counts its runs; each run waits for the gate when one is given, and throws when told to.
// After its wait a run touches nothing of the host, which may be gone by then.
class Host : public QObject, public Updater
{
public:
    explicit Host(Gate *gate = nullptr) : Updater(this), m_gate(gate) {}

    std::shared_ptr<int> runs = std::make_shared<int>(0);
    std::shared_ptr<int> finished = std::make_shared<int>(0);
    bool failNext = false;

protected:
    QCoro::Task<void> updater() override
    {
        ++*runs;
        const bool fail = std::exchange(failNext, false);
        auto done = finished;
        if (m_gate)
            co_await qCoro(m_gate, &Gate::opened);
        ++*done;
        if (fail)
            throw std::runtime_error("update failed");
    }

private:
    Gate *m_gate;
};

class TestUpdater : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_errors.clear();
        Log::setErrorSink([this](const QString &error, const QString &) { m_errors << error; });
    }
    void cleanup() { Log::setErrorSink({}); }

    void burstOfZeroDelayRequestsRunsOnce()
    {
        Host host;
        host.update();
        host.update();
        host.update();
        QCOMPARE(*host.runs, 0); // not before the event loop turns
        QTRY_COMPARE(*host.runs, 1);
        QTest::qWait(50);
        QCOMPARE(*host.runs, 1);
    }

    void noDelayRunsAtOnce()
    {
        Host host;
        host.update(std::nullopt);
        QCOMPARE(*host.runs, 1);
    }

    // Each request replaces the pending one: a long delay after a short one holds the run
    // back, and the burst ends in one run after the last request's delay.
    void laterRequestReplacesPendingOne()
    {
        Host host;
        host.update(20ms);
        host.update(10s);
        QTest::qWait(150);
        QCOMPARE(*host.runs, 0);
        host.update(20ms);
        host.update(20ms);
        QTRY_COMPARE(*host.runs, 1);
        QTest::qWait(100);
        QCOMPARE(*host.runs, 1);
    }

    void updateNowCancelsPendingRequest()
    {
        Host host;
        host.update(30ms);
        host.updateNow();
        QCOMPARE(*host.runs, 1);
        QTest::qWait(100);
        QCOMPARE(*host.runs, 1);
    }

    void requestsDuringRunFoldIntoOneMore()
    {
        Gate gate;
        Host host(&gate);
        host.updateNow();
        QCOMPARE(*host.runs, 1);
        QVERIFY(host.isUpdating());
        host.updateNow();
        host.updateNow();
        host.update();
        QTest::qWait(20);
        QCOMPARE(*host.runs, 1);

        Q_EMIT gate.opened();
        QTRY_COMPARE(*host.finished, 1);
        QCOMPARE(*host.runs, 2);
        QVERIFY(host.isUpdating());

        Q_EMIT gate.opened();
        QTRY_COMPARE(*host.finished, 2);
        QVERIFY(!host.isUpdating());
        QTest::qWait(20);
        QCOMPARE(*host.runs, 2);

        host.updateNow(); // idle again: runs at once
        QCOMPARE(*host.runs, 3);
        Q_EMIT gate.opened();
        QTRY_VERIFY(!host.isUpdating());
    }

    void failureIsLoggedAndRerunStillRuns()
    {
        Gate gate;
        Host host(&gate);
        host.failNext = true;
        host.updateNow();
        host.updateNow();
        Q_EMIT gate.opened();
        QTRY_COMPARE(*host.runs, 2);
        QCOMPARE(m_errors, QStringList{"update failed"});
        Q_EMIT gate.opened();
        QTRY_VERIFY(!host.isUpdating());
        QCOMPARE(m_errors.size(), 1);

        host.updateNow(); // the loop goes on after a failure
        QCOMPARE(*host.runs, 3);
        Q_EMIT gate.opened();
        QTRY_VERIFY(!host.isUpdating());
    }

    void pendingRequestDiesWithHost()
    {
        auto host = std::make_unique<Host>();
        const auto runs = host->runs;
        host->update(10ms);
        host.reset();
        QTest::qWait(60);
        QCOMPARE(*runs, 0);
    }

    void runDoesNotGoOnAfterHostIsGone()
    {
        Gate gate;
        auto host = std::make_unique<Host>(&gate);
        const auto runs = host->runs;
        const auto finished = host->finished;
        host->updateNow();
        host->updateNow(); // a rerun is due when the run ends
        host.reset();
        Q_EMIT gate.opened();
        QTRY_COMPARE(*finished, 1);
        QTest::qWait(20);
        QCOMPARE(*runs, 1);
    }

private:
    QStringList m_errors;
};

CORVANE_TEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
