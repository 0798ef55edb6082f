// The one HTTP request path against the service double: any status is an answer, no answer is
// its own failure (time-outs, the deadline, cut connections, refused redirects, a body that
// could not be decoded, one over the cap) with no query in its text, exactly the cookies the
// request carries, and a call whose owner or manager went away ends without touching either.

#include "framework/http_call.h"
#include "support/fake_service.h"
#include "support/test_await.h"

#include "test_registry.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace std::chrono_literals;

namespace {

// A reply that ends without an error, its status 200, a stated length and the body given: what
// the network layer has handed over for a connection closed mid-body under load.
class EndedReply : public QNetworkReply
{
public:
    // Sets up a finished-looking answer without any connection. The end is put off to the next
    // turn of the event loop, so the caller that receives this reply can connect to its signals
    // before they are emitted. With the reply as the timer's context, nothing fires if the reply
    // is destroyed first.
    EndedReply(const QNetworkRequest &request, QByteArray statedLength, QByteArray body,
               QObject *parent)
        : QNetworkReply(parent), m_body(std::move(body))
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        // Passed through as given and not checked against the body, so a test can state 4000 bytes
        // and deliver 10.
        setRawHeader("Content-Length", statedLength);
        open(QIODevice::ReadOnly);
        QTimer::singleShot(0, this, [this] {
            // Set before the signals, so a slot that asks isFinished() already gets true.
            setFinished(true);
            Q_EMIT metaDataChanged();
            Q_EMIT readyRead();
            Q_EMIT finished();
        });
    }
    // Pure virtual in the base class, so it needs a body; there is no transfer to stop, and the
    // queued end still comes.
    void abort() override {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        // The base class counts bytes already moved into QIODevice's own buffer. Those have
        // advanced m_read but were not yet handed to the reader, so leaving them out would report
        // too few.
        return m_body.size() - m_read + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 most) override
    {
        // Never more than what is left: for a 10-byte body, a read of up to 4096 yields 10 and the
        // next one 0.
        const qint64 count = std::min<qint64>(most, m_body.size() - m_read);
        std::memcpy(data, m_body.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }

private:
    QByteArray m_body;
    qint64 m_read = 0;
};

// Hands out an EndedReply for whatever request is made, so the code under test runs its usual path
// with no network involved. Both fields must be set before the call, because the reply is given
// their values when it is created. The manager is the reply's parent and deletes it at the latest
// with itself.
class EndedNetwork : public QNetworkAccessManager
{
public:
    QByteArray statedLength;
    QByteArray body;

protected:
    QNetworkReply *createRequest(Operation, const QNetworkRequest &request, QIODevice *) override
    {
        return new EndedReply(request, statedLength, body, this);
    }
};

} // namespace

// Each test runs a call against a local service in one of three ways: await() where an answer is
// expected, finished() where the failure itself is examined, and startTask() where something must
// happen while the call is still under way.
class TestHttpCall : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeService> service;
    // Created anew for each test and each data row, so no cookie or open connection carries over
    // from one to the next.
    std::unique_ptr<QNetworkAccessManager> network;

    QNetworkRequest requestTo(const QString &pathAndQuery) const
    {
        return QNetworkRequest(service->url(pathAndQuery));
    }

    // Runs a task to its end and returns the outcome, whether value or error. QTRY_VERIFY contains
    // a plain return, which would not compile in a function returning a value, hence the lambda.
    // If the wait runs out, only the lambda is left and the outcome comes back with done still
    // false.
    template <typename T> static std::shared_ptr<TaskOutcome<T>> finished(QCoro::Task<T> task)
    {
        auto outcome = startTask(std::move(task));
        [&] { QTRY_VERIFY(outcome->done); }();
        return outcome;
    }

private Q_SLOTS:
    void init()
    {
        service = std::make_unique<FakeService>();
        network = std::make_unique<QNetworkAccessManager>();
    }

    void cleanup()
    {
        // The manager goes first, so its replies and connections end while the service is still
        // there.
        network.reset();
        service.reset();
    }

    void anyStatusIsAnAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("200") << 200;
        QTest::newRow("404") << 404;
        QTest::newRow("503") << 503;
    }

    void anyStatusIsAnAnswer()
    {
        QFETCH(int, status);
        service->answerPath("/x", FakeReply::text("body", status).withHeader("X-Mark", "m"));
        const HttpAnswer answer = await(HttpCall::get(*network, requestTo("/x")));
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.body, QByteArray("body"));
        // The service sent X-Mark; asking in lower case shows that header names match regardless
        // of case.
        QCOMPARE(answer.header("x-mark"), QByteArray("m"));
    }

    void postSendsTheBody()
    {
        service->answerPath("/p", FakeReply::text("ok"));
        QNetworkRequest request = requestTo("/p");
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain"));
        QCOMPARE(await(HttpCall::post(*network, request, QByteArray("payload"))).status, 200);
        QCOMPARE(service->lastRequest().body, QByteArray("payload"));
    }

    void noAnswerHidesTheQuery_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("closed before answering") << FakeReply::cutBeforeAnswer();
        QTest::newRow("body cut short") << FakeReply::text(QByteArray(4000, 'x')).cutMidBody();
    }

    void noAnswerHidesTheQuery()
    {
        QFETCH(FakeReply, reply);
        service->answerPath("/x", reply);
        const auto outcome =
            finished(HttpCall::get(*network, requestTo("/x?token=s3cr3t&args=pa55")));
        const auto error = outcome->errorAs<HttpNoAnswerError>();
        // Checked before use: the pointer is null when the call succeeded or failed with another
        // type of error, and the lines below dereference it.
        QVERIFY2(error, qPrintable(outcome->errorText()));
        QCOMPARE(error->reason(), HttpNoAnswerError::Reason::network);
        QVERIFY2(!error->message().contains("s3cr3t") && !error->message().contains("pa55"),
                 qPrintable(error->message()));
    }

    // A body shorter than its stated length is no answer, even when the network layer ended the
    // reply without an error.
    void shortBodyIsNoAnswer_data()
    {
        QTest::addColumn<QByteArray>("stated");
        QTest::addColumn<bool>("answered");
        QTest::newRow("whole") << QByteArray("10") << true;
        QTest::newRow("cut short") << QByteArray("4000") << false;
    }
    void shortBodyIsNoAnswer()
    {
        QFETCH(QByteArray, stated);
        QFETCH(bool, answered);
        EndedNetwork ended;
        // The body has 10 bytes: a stated 10 is whole, a stated 4000 leaves 3990 missing.
        ended.statedLength = stated;
        ended.body = QByteArray(10, 'x');
        // Nothing is contacted at this address, since EndedNetwork answers by itself.
        const auto outcome =
            finished(HttpCall::get(ended, QNetworkRequest(QUrl("http://127.0.0.1:9/x"))));
        if (answered) {
            QVERIFY2(outcome->value, qPrintable(outcome->errorText()));
            QCOMPARE(outcome->value->body, QByteArray(10, 'x'));
            return;
        }
        const auto error = outcome->errorAs<HttpNoAnswerError>();
        QVERIFY2(error, qPrintable(outcome->errorText()));
        QCOMPARE(error->reason(), HttpNoAnswerError::Reason::network);
    }

    // The body is taken from the reply as it arrives: the reply never holds what arrived
    // before, so no turn of the event loop copies a large answer whole.
    void answerTakenAsItArrives_data()
    {
        QTest::addColumn<FakeReply>("reply");
        // 65539 bytes in 8 pieces is roughly 8 KB each, so the answer needs several reads. The
        // different tail shows that the last bytes arrived, and in their place.
        const QByteArray body = QByteArray(64 * 1024, 'x') + "end";
        QTest::newRow("length stated") << FakeReply::text(body).trickled(8, 10);
        QTest::newRow("chunked") << FakeReply::text(body).chunkedBody().trickled(8, 10);
    }
    void answerTakenAsItArrives()
    {
        QFETCH(FakeReply, reply);
        service->answerPath("/download", reply);
        int arrivals = 0;
        qint64 held = 0;
        HttpCallOptions options;
        // Slots run in the order they were connected. This one therefore finds the reply empty
        // only if the call connected its own reader earlier and has already taken what arrived.
        options.onSent = [&](QNetworkReply *sent) {
            QObject::connect(sent, &QNetworkReply::readyRead, sent, [&, sent] {
                ++arrivals;
                held = std::max(held, sent->bytesAvailable());
            });
        };
        const HttpAnswer answer = await(HttpCall::get(*network, requestTo("/download"), options));
        QCOMPARE(answer.body, QByteArray(64 * 1024, 'x') + "end");
        // With a single arrival, an empty reply would say nothing about data being taken piece by
        // piece.
        QVERIFY2(arrivals > 1, "the answer arrived in one piece");
        QCOMPARE(held, 0);
    }

    void silentServerTimesOut()
    {
        service->answerPath("/silent", FakeReply::neverAnswer());
        HttpCallOptions options;
        options.transferTimeout = 200ms;
        const auto outcome = finished(HttpCall::get(*network, requestTo("/silent"), options));
        const auto error = outcome->errorAs<HttpNoAnswerError>();
        QVERIFY2(error, qPrintable(outcome->errorText()));
        QCOMPARE(error->reason(), HttpNoAnswerError::Reason::timedOut);
        QCOMPARE(error->message(),
                 QStringLiteral("The request timed out: no data moved for 0.2 s"));
    }

    void tricklingServerEndsAtTheDeadline()
    {
        // Ten bytes every 20 ms keep Qt's idle time-out from ever firing.
        service->answerPath("/trickle", FakeReply::text(QByteArray(1000, 'x')).trickled(100, 20));
        HttpCallOptions options;
        // Far longer than the deadline, so only the deadline can end the call. Left alone, the
        // answer would take about 100 x 20 ms = 2 s, well past 300 ms.
        options.transferTimeout = 10s;
        options.deadline = 300ms;
        const auto outcome = finished(HttpCall::get(*network, requestTo("/trickle"), options));
        const auto error = outcome->errorAs<HttpNoAnswerError>();
        QVERIFY2(error, qPrintable(outcome->errorText()));
        QCOMPARE(error->reason(), HttpNoAnswerError::Reason::timedOut);
        QCOMPARE(error->message(),
                 QStringLiteral("The request timed out: it did not end within 0.3 s"));
    }

    void answerOverTheCapFails_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("refused");
        const QByteArray big(3000, 'x');
        QTest::newRow("announced larger") << FakeReply::text(big) << true;
        // No length given: the answer is cut off as it grows past the cap.
        QTest::newRow("arrives larger") << FakeReply::text(big).chunkedBody() << true;
        // qCompress puts a 4-byte length before the zlib stream; dropping it leaves what the
        // deflate coding expects. 3000 equal bytes shrink far below 2048, so only the decoded size
        // breaks the cap.
        QTest::newRow("larger once decoded")
            << FakeReply::text(qCompress(big).mid(4)).withHeader("Content-Encoding", "deflate")
            << true;
        // The cap itself is still allowed: 2048 bytes pass with a cap of 2048.
        QTest::newRow("exactly the cap") << FakeReply::text(QByteArray(2048, 'x')) << false;
    }

    void answerOverTheCapFails()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, refused);
        service->answerPath("/big", reply);
        HttpCallOptions options;
        options.maxAnswerBytes = 2048;
        const auto outcome = finished(HttpCall::get(*network, requestTo("/big"), options));
        if (!refused) {
            // Tested first, because value is dereferenced on the next line.
            QVERIFY2(!outcome->error, qPrintable(outcome->errorText()));
            QCOMPARE(outcome->value->body.size(), 2048);
            return;
        }
        const auto error = outcome->errorAs<HttpNoAnswerError>();
        QVERIFY2(error, qPrintable(outcome->errorText()));
        QCOMPARE(error->reason(), HttpNoAnswerError::Reason::tooLarge);
        QCOMPARE(error->message(),
                 QStringLiteral("The answer was larger than 2 KB; it was not read"));
    }

    void undecodableBodyIsNoAnswer_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("not gzip")
            << FakeReply::text("plain text, not gzip").withHeader("Content-Encoding", "gzip");
        // 12 MB of zeros squeezed to a few KB: the network layer refuses to inflate it.
        QTest::newRow("inflates too far")
            << FakeReply::text(qCompress(QByteArray(12 * 1024 * 1024, '\0'), 9).mid(4))
                   .withHeader("Content-Encoding", "deflate");
        // Any status counts as an answer, but only together with its body; an unreadable one fails
        // the call here as it does with status 200.
        QTest::newRow("not gzip, status 404")
            << FakeReply::text("plain text, not gzip", 404).withHeader("Content-Encoding", "gzip");
    }

    void undecodableBodyIsNoAnswer()
    {
        // The status arrived, the body did not: that is no answer, never an empty one.
        QFETCH(FakeReply, reply);
        service->answerPath("/packed", reply);
        HttpCallOptions options;
        // The reason expected below is network, not tooLarge, so 0 must not act as a cap of zero
        // bytes.
        options.maxAnswerBytes = 0;
        const auto outcome =
            finished(HttpCall::get(*network, requestTo("/packed?token=s3cr3t"), options));
        const auto error = outcome->errorAs<HttpNoAnswerError>();
        // The text is asked for only when there is an error; a call that wrongly succeeded has
        // none to describe.
        QVERIFY2(error, outcome->error ? qPrintable(outcome->errorText()) : "the call succeeded");
        QCOMPARE(error->reason(), HttpNoAnswerError::Reason::network);
        QVERIFY2(!error->message().contains("s3cr3t"), qPrintable(error->message()));
    }

    void redirectsStayWithinTheOrigin()
    {
        FakeService elsewhere; // another port: another origin
        elsewhere.answerPath("/landing", FakeReply::text("elsewhere"));
        service->answerPath("/here", FakeReply::text("here"));
        service->answerPath("/moved-home", FakeReply::text("", 302).withHeader(
                                               "Location", service->url("/here").toEncoded()));
        service->answerPath("/moved-away", FakeReply::text("", 302).withHeader(
                                               "Location", elsewhere.url("/landing").toEncoded()));

        QCOMPARE(await(HttpCall::get(*network, requestTo("/moved-home?token=t"))).body,
                 QByteArray("here"));

        const auto refused = finished(HttpCall::get(*network, requestTo("/moved-away?token=t")));
        const auto error = refused->errorAs<HttpNoAnswerError>();
        QVERIFY2(error, qPrintable(refused->errorText()));
        QCOMPARE(error->reason(), HttpNoAnswerError::Reason::redirectRefused);
        // The refusal has to come before anything is sent: the other origin must not see even one
        // request.
        QCOMPARE(elsewhere.requestCount(), 0);

        // A request that carries nothing secret may follow it.
        HttpCallOptions open;
        open.redirects = HttpRedirects::noLessSafe;
        QCOMPARE(await(HttpCall::get(*network, requestTo("/moved-away"), open)).body,
                 QByteArray("elsewhere"));

        // A caller that follows none gets the redirect itself, even within the origin.
        HttpCallOptions none;
        none.redirects = HttpRedirects::none;
        const HttpAnswer redirect = await(HttpCall::get(*network, requestTo("/moved-home"), none));
        QCOMPARE(redirect.status, 302);
        QCOMPARE(redirect.header("location"), service->url("/here").toEncoded());
        // The one request came from the first call, which followed the redirect; the last call
        // stopped at the 302.
        QCOMPARE(service->requestsTo("/here").size(), 1);
    }

    void onlyTheCookiesTheRequestCarries()
    {
        service->answerPath("/set", FakeReply::text("").withHeader("Set-Cookie", "vwwwforever=x"));
        service->answerPath("/next", FakeReply::text(""));
        QNetworkRequest withSession = requestTo("/set");
        // The cookie's value holds an equals sign of its own: the name is vwwwforever, the value
        // token=mine. The service sets the same name to x, so a stored cookie taking over would
        // show in the last check.
        withSession.setRawHeader("Cookie", "vwwwforever=token=mine");
        await(HttpCall::get(*network, withSession));

        // The stored cookie neither rides along nor replaces the one set by hand.
        await(HttpCall::get(*network, requestTo("/next")));
        QVERIFY(!service->lastRequest().hasHeader("Cookie"));
        // Only the address changes; the Cookie header set by hand stays on the request.
        withSession.setUrl(service->url("/next"));
        await(HttpCall::get(*network, withSession));
        QCOMPARE(service->lastRequest().header("Cookie"), QByteArray("vwwwforever=token=mine"));
    }

    void goneOwnerIsNotTouched()
    {
        service->answerPath("/slow", FakeReply::text("late").delayed(100));
        auto owner = std::make_unique<Lifeline>();
        HttpCallOptions options;
        options.owner = owner->guard();
        const auto outcome = startTask(HttpCall::get(*network, requestTo("/slow"), options));
        // Ends the owner while the answer is still being held back. The guard in the options
        // outlives its Lifeline, so the call can still ask it on resuming and end as abandoned.
        owner.reset();
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->errorAs<HttpAbandonedError>());
    }

    void managerDestroyedMidRequestEndsTheCall()
    {
        service->answerPath("/held", FakeReply::neverAnswer());
        const auto outcome = startTask(HttpCall::get(*network, requestTo("/held")));
        // Makes sure the request has reached the service, so the manager is destroyed with a reply
        // in flight and not before anything was sent.
        QVERIFY(service->waitForRequests(1));
        network.reset();
        // A plain QVERIFY on purpose: the event loop does not turn after the reset, so the call
        // must have ended by the time the manager's destructor returned.
        QVERIFY(outcome->done);
        QVERIFY(outcome->errorAs<HttpAbandonedError>());
    }
};

CORVANE_TEST_GUILESS_MAIN(TestHttpCall)
#include "tst_http_call.moc"
