#include "framework/owned_sleep.h"

#include "test_registry.h"
#include <QCoroTask>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

QCoro::Task<> sleepThenMark(QObject *owner, std::chrono::milliseconds delay, bool *woke)
{
    co_await ownedSleep(owner, delay);
    *woke = true;
}

} // namespace

class TestOwnedSleep : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void endsWhenTheTimeIsUp()
    {
        QObject owner;
        bool woke = false;
        QCoro::Task<> task = sleepThenMark(&owner, 20ms, &woke);
        QVERIFY(!woke);
        QTRY_VERIFY(woke);
        QVERIFY(task.isReady());
        // Its timer went with the pause.
        QTRY_VERIFY(owner.children().isEmpty());
    }

    // The coroutine resumes when its owner goes, at once, however long the pause: it is never
    // left suspended (nor its frame held) after the owner.
    void endsWhenTheOwnerGoes()
    {
        auto owner = std::make_unique<QObject>();
        bool woke = false;
        QCoro::Task<> task = sleepThenMark(owner.get(), 1h, &woke);
        QVERIFY(!woke);
        owner.reset();
        QVERIFY(woke);
        QVERIFY(task.isReady());
    }

    void anOwnerAlreadyGoneDoesNotPause()
    {
        bool woke = false;
        QCoro::Task<> task = sleepThenMark(nullptr, 1h, &woke);
        QVERIFY(woke);
        QVERIFY(task.isReady());
    }
};

CORVANE_TEST_GUILESS_MAIN(TestOwnedSleep)
#include "tst_owned_sleep.moc"
