/*
 * Tests ConnectionStatus with a scripted link source and a scripted name resolver, so no network
 * is needed. A check first asks the links and then, if there is one, looks up the host name; the
 * outcome shows in the returned value, the stored state and two signals. The first check starts
 * when the object is constructed, so links and failures must be set before make() is called. The
 * resolver's answer can still be changed between checks. One test uses the real Qt resolver on a
 * local name.
 */
#include "utils/connection_status.h"
#include "utils/platform/host_resolver.h"
#include "utils/platform/network_link_source.h"
#include "utils/platform/qt_host_resolver.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QSignalSpy>
#include <QTest>

#include "support/test_await.h"
#include "test_registry.h"
#include <stdexcept>

namespace {

// Stands in for the platform. The test sets what a query returns, can make the query throw, and
// can send a link event through report().
class FakeLinks : public NetworkLinkSource
{
    Q_OBJECT
public:
    // With wifi as the default, a test that sets nothing up gets as far as the name lookup.
    QList<ConnectivityResult> links{ConnectivityResult::wifi};
    bool fail = false;
    int queries = 0;

    QList<ConnectivityResult> currentLinks() override
    {
        ++queries;
        if (fail)
            throw std::runtime_error("platform failed");
        return links;
    }
    void report(const QList<ConnectivityResult> &now)
    {
        // Stored before the signal goes out, so a slot that queries the links at once sees the
        // same list as the event carries.
        links = now;
        Q_EMIT linksChanged(now);
    }
};

// Answers each lookup on a later turn of the event loop, as DNS does.
class FakeResolver : public HostResolver
{
public:
    // nullAddress is a list with one empty address in it, while nothing is an empty list. A check
    // that looks only at the list's length would tell them apart, yet both must count as not
    // connected.
    enum class Answer { address, nullAddress, nothing, failure };
    Answer answer = Answer::address;
    QStringList names;
    // Lookups that ran to their answer; outlives the resolver.
    std::shared_ptr<int> answered = std::make_shared<int>(0);

    QCoro::Task<QList<QHostAddress>> lookup(const QString &hostName) override
    {
        // QCoro tasks start running when called, so the name is recorded at once, before the first
        // suspension. hostName is a reference and is not used after the wait, when the caller's
        // string may be gone.
        names << hostName;
        // Both values are copied into the coroutine before it waits, because the resolver may be
        // destroyed during the sleep and its members must not be touched afterwards. It also means
        // that changing answer affects later lookups and not a pending one.
        const Answer now = answer;
        const std::shared_ptr<int> count = answered;
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        // Counted before the switch, so a lookup that ends by throwing is counted too.
        ++*count;
        switch (now) {
        case Answer::address:
            co_return QList<QHostAddress>{QHostAddress("192.0.2.7")};
        case Answer::nullAddress:
            co_return QList<QHostAddress>{QHostAddress()};
        case Answer::nothing:
            co_return QList<QHostAddress>{};
        case Answer::failure:
            throw std::runtime_error("lookup failed");
        }
        // The cases above all leave the coroutine; this covers a value outside the enum, since
        // running off the end without a co_return would be undefined here.
        co_return QList<QHostAddress>{};
    }
};

} // namespace

class TestConnectionStatus : public QObject
{
    Q_OBJECT
private:
    // Owned by this class: a new one for each test, deleted in cleanup(). The status object is a
    // local of the test and so is gone before its links are deleted.
    FakeLinks *m_links = nullptr;
    // Not owned. It points into the ConnectionStatus made last and dangles as soon as that object
    // is destroyed.
    FakeResolver *m_resolver = nullptr;

    std::unique_ptr<ConnectionStatus> make()
    {
        auto resolver = std::make_unique<FakeResolver>();
        // The pointer is taken before the move, after which the unique_ptr here is empty.
        m_resolver = resolver.get();
        return std::make_unique<ConnectionStatus>(m_links, std::move(resolver),
                                                  [] { return QStringLiteral("corvane.test"); });
    }

private Q_SLOTS:
    void init() { m_links = new FakeLinks; }
    void cleanup() { delete m_links; }

    void firstCheckSettlesAndNotifiesOnce()
    {
        auto status = make();
        // The first check is already running, but its lookup answers on a later turn of the event
        // loop, so spies attached now still catch its signals.
        QSignalSpy changed(status.get(), &ConnectionStatus::changed);
        QSignalSpy stream(status.get(), &ConnectionStatus::connectedChanged);
        QCOMPARE(await(status->settled()), true);
        QCOMPARE(m_resolver->names, QStringList{"corvane.test"});
        QCOMPARE(changed.count(), 1);
        // takeFirst() also removes the record, so the count of 0 at the end shows that the second
        // check sent nothing.
        QCOMPARE(stream.takeFirst().at(0).toBool(), true);

        QCOMPARE(await(status->checkConnection()), true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(stream.count(), 0);
    }

    void noLinkAnswersFalseWithoutLookup()
    {
        // Set before make(), because the constructor already starts the first check.
        m_links->links = {ConnectivityResult::none};
        auto status = make();
        QSignalSpy changed(status.get(), &ConnectionStatus::changed);
        QCOMPARE(await(status->settled()), false);
        QVERIFY(m_resolver->names.isEmpty());
        QCOMPARE(changed.count(), 0); // same answer and kind as the initial state
    }

    void emptyLinkListLeavesStateAlone()
    {
        auto status = make();
        QVERIFY(await(status->settled()));
        QSignalSpy changed(status.get(), &ConnectionStatus::changed);
        m_links->links = {};
        // An empty list is not the same as a list with none in it: the call answers false, but the
        // stored answer, the link kind and the number of lookups stay as the first check left
        // them.
        QCOMPARE(await(status->checkConnection()), false);
        QVERIFY(status->connected());
        QCOMPARE(status->lastResult(), ConnectivityResult::wifi);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_resolver->names.size(), 1);
    }

    void linkKindChangeNotifiesWithSameAnswer()
    {
        auto status = make();
        QVERIFY(await(status->settled()));
        QSignalSpy changed(status.get(), &ConnectionStatus::changed);
        QSignalSpy stream(status.get(), &ConnectionStatus::connectedChanged);
        // No check is requested here; the event alone leads to a second lookup. As that finishes
        // later, the test waits for the signal.
        m_links->report({ConnectivityResult::ethernet});
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(status->lastResult(), ConnectivityResult::ethernet);
        QVERIFY(status->connected());
        // The stream repeats true even though the answer did not change, because the kind of link
        // did.
        QCOMPARE(stream.takeFirst().at(0).toBool(), true);
        QCOMPARE(m_resolver->names.size(), 2);
    }

    void lookupFailures_data()
    {
        QTest::addColumn<FakeResolver::Answer>("answer");
        QTest::newRow("failure") << FakeResolver::Answer::failure;
        QTest::newRow("no address") << FakeResolver::Answer::nothing;
        QTest::newRow("empty address") << FakeResolver::Answer::nullAddress;
    }
    void lookupFailures()
    {
        QFETCH(FakeResolver::Answer, answer);
        auto status = make();
        // The state is brought to connected first, so each kind of failure shows as one change
        // from true to false.
        QVERIFY(await(status->settled()));
        QSignalSpy changed(status.get(), &ConnectionStatus::changed);
        m_resolver->answer = answer;
        QCOMPARE(await(status->checkConnection()), false);
        QVERIFY(!status->connected());
        QCOMPARE(changed.count(), 1);
    }

    void platformFailureReachesTheCaller()
    {
        m_links->fail = true;
        auto status = make();
        // The link query throws before any lookup is awaited, so the future is already finished
        // with the exception, and waitForFinished() rethrows it without blocking.
        QVERIFY(status->settled().isFinished());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, status->settled().waitForFinished());

        // The task is kept in an object so that its exception can be examined once it is done.
        const auto check = startTask(status->checkConnection());
        QTRY_VERIFY(check->done);
        QVERIFY(check->errorAs<std::runtime_error>());

        // A platform event names its link, so no query is needed.
        m_links->report({ConnectivityResult::mobile});
        // fail is still set, so becoming connected shows that the event path did not call
        // currentLinks().
        QTRY_VERIFY(status->connected());
        QCOMPARE(status->lastResult(), ConnectivityResult::mobile);
    }

    void qtResolverAnswersLocalNames()
    {
        // "localhost" comes from the hosts file, so no query leaves the machine.
        auto resolver = std::make_unique<QtHostResolver>();
        const QList<QHostAddress> found = await(resolver->lookup("localhost"));
        QVERIFY(!found.isEmpty());
        QVERIFY(found.first().isLoopback());

        // A resolver that goes away answers its pending lookups with no address.
        const auto pending = startTask(resolver->lookup("localhost"));
        resolver.reset();
        QTRY_VERIFY(pending->done);
        // Having a value at all shows that the lookup ended normally and not with an exception.
        QVERIFY(pending->value && pending->value->isEmpty());
    }

    void goneWhileLookingUp()
    {
        auto status = make();
        // Copied out now, since m_resolver is no longer valid after the reset. The counter itself
        // is shared with the running coroutine.
        const std::shared_ptr<int> answered = m_resolver->answered;
        const QFuture<bool> settled = status->settled();
        status.reset(); // the first check's lookup is still running
        QCOMPARE(*answered, 0);
        // The lookup answers after its owner has gone; nothing of the owner is touched, and
        // whoever waited for the first answer is released.
        QTRY_COMPARE(*answered, 1);
        // The future is cancelled, so a waiter can tell this from a first check that answered
        // false.
        QVERIFY(settled.isCanceled());
    }
};

CORVANE_TEST_GUILESS_MAIN(TestConnectionStatus)
#include "tst_connection_status.moc"
