#include "database/reply_inbox.h"
#include "framework/turn_budget.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTest>

#include <memory>
#include <thread>
#include <vector>

#include "test_registry.h"

// Where the database's answers wait for the thread that asked: their order, and the window's
// turns when a burst of costly answers arrives at once.
class TestReplyInbox : public QObject
{
    Q_OBJECT
private:
    // An answer whose hand-over takes `cost` of the thread's time, as a page of rows read into
    // records does; it notes its number in `handed`.
    class CostlyAnswer : public ReplyInbox::Pending
    {
    public:
        CostlyAnswer(std::vector<int> &handed, int number, std::chrono::milliseconds cost)
            : m_handed(handed), m_number(number), m_cost(cost)
        {}

        void settle() override
        {
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < m_cost.count()) {
            }
            m_handed.push_back(m_number);
        }

    private:
        std::vector<int> &m_handed;
        int m_number;
        std::chrono::milliseconds m_cost;
    };

    // `count` answers of `cost` each, delivered from a worker thread before the loop runs.
    static void deliverFromWorker(ReplyInbox &inbox, std::vector<int> &handed, int count,
                                  std::chrono::milliseconds cost)
    {
        std::thread worker([&] {
            for (int i = 0; i < count; ++i)
                inbox.deliver(std::make_shared<CostlyAnswer>(handed, i, cost));
        });
        worker.join();
    }

    static std::vector<int> numbers(int count)
    {
        std::vector<int> all;
        for (int i = 0; i < count; ++i)
            all.push_back(i);
        return all;
    }

private Q_SLOTS:
    void aBurstLeavesTheWindowItsTurns_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("costMs");
        QTest::addColumn<bool>("oneTurn");
        // Cheap answers, a hundred at once, are handed over in the turn they woke.
        QTest::newRow("cheap") << 100 << 0 << true;
        // Answers of 3 ms each: the turn's budget is spent after a few.
        QTest::newRow("costly") << 10 << 3 << false;
    }

    void aBurstLeavesTheWindowItsTurns()
    {
        QFETCH(int, count);
        QFETCH(int, costMs);
        QFETCH(bool, oneTurn);
        QObject context;
        const auto inbox = std::make_shared<ReplyInbox>(&context);
        std::vector<int> handed;
        deliverFromWorker(*inbox, handed, count, std::chrono::milliseconds(costMs));

        // One pass over the posted events: the hand-over the worker posted.
        QCoreApplication::sendPostedEvents();
        QVERIFY(!handed.empty());
        if (oneTurn) {
            // All of them, unless the turn really spent its budget: a loaded machine may take
            // the processor away in the middle of even cheap answers, and then the rest wait.
            QVERIFY2(handed.size() == std::size_t(count) || TurnBudget::used() >= TurnBudget::slice,
                     "cheap answers left for a later turn with the budget unspent");
        } else
            QVERIFY2(handed.size() < std::size_t(count),
                     "a burst of costly answers held the loop for all of them");

        // The rest follow in later turns, in the order they arrived.
        QTRY_COMPARE(handed.size(), std::size_t(count));
        QCOMPARE(handed, numbers(count));
        inbox->close();
    }

    void answersOnTheHandlesThreadQueueBehindTheWaitingOnes()
    {
        QObject context;
        const auto inbox = std::make_shared<ReplyInbox>(&context);
        std::vector<int> handed;
        deliverFromWorker(*inbox, handed, 10, std::chrono::milliseconds(3));
        QCoreApplication::sendPostedEvents();
        QVERIFY(handed.size() < 10u);

        // An answer of the handle's own thread does not jump the ones still waiting.
        inbox->deliver(std::make_shared<CostlyAnswer>(handed, 10, std::chrono::milliseconds(0)));
        QTRY_COMPARE(handed.size(), 11u);
        QCOMPARE(handed, numbers(11));
        inbox->close();
    }

    void closingHandsOverWhatWaits()
    {
        auto context = std::make_unique<QObject>();
        const auto inbox = std::make_shared<ReplyInbox>(context.get());
        std::vector<int> handed;
        deliverFromWorker(*inbox, handed, 10, std::chrono::milliseconds(3));
        QCoreApplication::sendPostedEvents();

        inbox->close();
        QCOMPARE(handed, numbers(10));
        // Later answers are dropped, and the deferred hand-over ends with its context.
        inbox->deliver(std::make_shared<CostlyAnswer>(handed, 10, std::chrono::milliseconds(0)));
        context.reset();
        QTest::qWait(20);
        QCOMPARE(handed.size(), 10u);
    }
};

CORVANE_TEST_GUILESS_MAIN(TestReplyInbox)
#include "tst_reply_inbox.moc"
