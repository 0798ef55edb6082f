// The design-file client over its real HTTP/2 transport against the service double speaking
// HTTP/2 on TLS: statuses and bodies as the service sends them, what goes out on the wire, one
// connection per request, no fall-back to HTTP/1.1, no redirect followed, the certificate
// checked, and the transfer time-out that ends a silent server but not a slow large file.

#include "figma/src/client/figma_client.h"
#include "figma/src/client/figma_error.h"
#include "figma/src/client/figma_http2_transport.h"
#include "figma/src/models/read_error.h"
#include "framework/http_call.h"
#include "utils/figma_config.h"

#include "fake_service.h"
#include "figma/figma_call_ending.h"
#include "process_state.h"
#include "test_await.h"
#include "test_registry.h"
#include <QTest>

#include <memory>

using namespace figma;
using namespace std::chrono_literals;

namespace {

// Compared with the header that goes out and searched for in the outcome texts, so it must stay a
// string that no reply body contains.
const char *const http2Token = "figd_s3cr3t-token";

} // namespace

// Every test talks to its own service double. A test first registers its replies by path, then
// sends, then looks at the outcome and at the requests the double recorded. figmaCallEnding()
// turns an outcome into text, so that one comparison covers both the kind of error and its
// message.
class TestFigmaHttp2 : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeService> service;

    FigmaClient client() const
    {
        return FigmaClient(QString::fromLatin1(http2Token), QStringLiteral("v1"));
    }

    // Replaces the shared transport instance, so a test calls it before it sends anything.
    void useTransferTimeout(std::chrono::milliseconds timeout)
    {
        FigmaTransport::setInstance(std::make_shared<FigmaHttp2Transport>(timeout));
    }

private Q_SLOTS:
    void init()
    {
        service = std::make_unique<FakeService>(nullptr, 0, FakeService::Protocol::http2);
        // A failed check here keeps the test function from running, so a double that does not
        // listen is reported as such and not as a client error.
        QVERIFY(service->isListening());
        service->pointFigmaClientHere();
    }

    // Runs after each data row as well as after each plain test, so no row inherits the double or
    // the settings of the one before.
    void cleanup()
    {
        service.reset();
        ProcessState::reset();
    }

    void statusesAndBodies_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("expected");

        const QByteArray object = R"({"versions": []})";
        QTest::newRow("200") << FakeReply::text(object) << "ok";
        // 299 is the last status that counts as success; 300 in the next row is the first that
        // does not.
        QTest::newRow("299") << FakeReply::text(object, 299) << "ok";
        // The Location leads to a path that statusesAndBodies() answers with a valid object.
        // Following it would end in "ok" with two requests instead of this error with one.
        QTest::newRow("300 is not followed")
            << FakeReply::text("{}", 300).withHeader("Location", "/v1/elsewhere")
            << "FigmaError {code: 300, message: {}}";
        QTest::newRow("302 is not followed")
            << FakeReply::text("", 302).withHeader("Location", "/v1/elsewhere")
            << "FigmaError {code: 302, message: }";
        QTest::newRow("401")
            << FakeReply::text(R"({"status":401,"err":"No token"})", 401)
            << R"(FigmaError {code: 401, message: {"status":401,"err":"No token"}})";
        QTest::newRow("403")
            << FakeReply::text(R"({"status":403,"err":"Invalid token"})", 403)
            << R"(FigmaError {code: 403, message: {"status":403,"err":"Invalid token"}})";
        QTest::newRow("404 empty object")
            << FakeReply::text("{}", 404) << "FigmaError {code: 404, message: {}}";
        // The body of a failed status goes into the message as it came, so it need not be JSON.
        QTest::newRow("500 not JSON") << FakeReply::text("<h1>down</h1>", 500)
                                      << "FigmaError {code: 500, message: <h1>down</h1>}";
        // The byte c3 opens a two-byte sequence and 28 cannot continue it. The object is otherwise
        // complete, with its "versions", so only the check of the text can refuse it.
        QTest::newRow("bad UTF-8") << FakeReply::text("{\"versions\": [], \"x\": \"\xc3\x28\"}")
                                   << "ReadError The answer of status 200 is not valid UTF-8 text";
        QTest::newRow("a JSON array")
            << FakeReply::text("[]") << "ReadError The answer is not a JSON object";
        QTest::newRow("no versions") << FakeReply::text(R"({"status": 200})")
                                     << "ReadError The versions answer has no \"versions\"";
    }

    void statusesAndBodies()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, expected);
        service->answerPath("/v1/files/K1/versions", reply);
        service->answerPath("/v1/elsewhere", FakeReply::text(R"({"versions": []})"));

        const QString result = figmaCallEnding(client().getFileVersions(QStringLiteral("K1")));
        QCOMPARE(result, expected);
        // Exactly one request means that no redirect was followed and no failed status was tried
        // again.
        QCOMPARE(service->requestCount(), 1);
        QVERIFY(!result.contains(QLatin1String(http2Token)));
    }

    void requestGoesOutOverHttp2()
    {
        service->answerPath("/v1/files/K1/versions", FakeReply::text(R"({"versions": []})"));
        QCOMPARE(await(client().getFileVersions(QStringLiteral("K1"))).size(), 0);

        const HttpRequest request = service->lastRequest();
        QCOMPARE(request.httpVersion, QByteArray("HTTP/2"));
        QCOMPARE(request.header(":method"), QByteArray("GET"));
        QCOMPARE(request.header(":scheme"), QByteArray("https"));
        QCOMPARE(request.header(":path"), QByteArray("/v1/files/K1/versions"));
        // The transport's own ":authority" carries the port of a non-default one.
        QCOMPARE(request.header(":authority"),
                 QStringLiteral("127.0.0.1:%1").arg(service->port()).toLatin1());
        QVERIFY(request.body.isEmpty());
        QStringList names;
        // HTTP/2 requires header names in lower case. The pseudo-headers such as ":path" go
        // through the same check, as toLower() leaves the colon alone.
        for (const auto &[name, value] : request.headers) {
            QCOMPARE(name, name.toLower());
            names << QString::fromLatin1(name);
        }
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.header("x-figma-token"), QByteArray(http2Token));
        // indexOf() gives -1 for a missing name, which would pass here; the two value checks above
        // rule that out by showing that both headers are there.
        QVERIFY(names.indexOf("content-type") < names.indexOf("x-figma-token"));
    }

    void eachRequestHasItsOwnConnection()
    {
        // The delay keeps the first call waiting while the second starts, so the two overlap. The
        // third call below starts after both have ended, which covers the reuse of a finished
        // connection too.
        service->answerPath("/v1/me", FakeReply::text(R"({"id": "1", "handle": "A"})").delayed(50));
        const FigmaClient figma = client();
        const auto first = startTask(figma.getMe());
        const auto second = startTask(figma.getMe());
        QTRY_VERIFY(first->done && second->done);
        QVERIFY2(!first->error && !second->error,
                 qPrintable(first->errorText() + second->errorText()));
        await(figma.getMe());

        QCOMPARE(service->requestCount(), 3);
        // A connection used twice would add its id only once and leave fewer than 3 in the set.
        QSet<int> connections;
        for (const HttpRequest &request : service->requests())
            connections << request.connectionId;
        QCOMPARE(connections.size(), 3);
    }

    // A server that cannot speak HTTP/2 is not asked again over HTTP/1.1: the double would
    // answer that (it serves HTTP/1.1 to a connection that agreed on it).
    void noFallBackToHttp1()
    {
        // The double now agrees on HTTP/1.1 alone. The count of 0 below shows that the call ends
        // before any request is sent.
        service->setTlsProtocols({QSslConfiguration::NextProtocolHttp1_1});
        service->answerPath("/v1/me", FakeReply::text(R"({"id": "1", "handle": "A"})"));
        const QString result = figmaCallEnding(client().getMe());
        QVERIFY2(result.startsWith(QLatin1String("HttpNoAnswerError ")), qPrintable(result));
        QCOMPARE(service->requestCount(), 0);
    }

    void untrustedCertificateIsRefused()
    {
        // Emptying the list after init() takes away the trust in the double's certificate. The
        // rest of the set-up is that of the passing tests, so the certificate alone explains the
        // failure.
        FigmaConfig::setExtraCaCertificates({});
        service->answerPath("/v1/me", FakeReply::text(R"({"id": "1", "handle": "A"})"));
        const QString result = figmaCallEnding(client().getMe());
        QVERIFY2(result.startsWith(QLatin1String("HttpNoAnswerError ")), qPrintable(result));
        QCOMPARE(service->requestCount(), 0);
    }

    void connectionCutShortIsAFailure_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("before the answer") << FakeReply::cutBeforeAnswer();
        // Leading spaces are legal JSON and make the body long enough to cut in the middle. The
        // loss must be reported as a missing answer, not as a body that cannot be read.
        QTest::newRow("in the body") << FakeReply::text(QByteArray(4000, ' ') + "{}").cutMidBody();
    }

    void connectionCutShortIsAFailure()
    {
        QFETCH(FakeReply, reply);
        service->answerPath("/v1/me", reply);
        const QString result = figmaCallEnding(client().getMe());
        QVERIFY2(result.startsWith(QLatin1String("HttpNoAnswerError ")), qPrintable(result));
    }

    void silentServerTimesOut()
    {
        // Short, to keep the test quick; the message gives it in seconds, so 300 ms reads as 0.3
        // s.
        useTransferTimeout(300ms);
        service->answerPath("/v1/me", FakeReply::neverAnswer());
        QCOMPARE(
            figmaCallEnding(client().getMe()),
            QStringLiteral("HttpNoAnswerError The request timed out: no data moved for 0.3 s"));
    }

    // Each part comes well within the time-out; the whole takes longer than it.
    void slowLargeFileIsNotCut()
    {
        useTransferTimeout(1000ms);
        const QByteArray padding(512 * 1024, 'x');
        const QByteArray file = "{\"name\": \"Slow\", \"thumbnailUrl\": \"" + padding +
                                "\", \"document\": {\"id\": \"0:0\", \"type\": \"DOCUMENT\"}}";
        // Six parts 300 ms apart take roughly 1.5 s. A limit of 1000 ms on the whole transfer
        // would cut that, while a limit on the silence between parts does not.
        service->answerPath("/v1/files/slow", FakeReply::text(file).trickled(6, 300));
        const FileResponse answer = await(client().getFile(QStringLiteral("slow")));
        QCOMPARE(answer.name, std::optional<QString>(QStringLiteral("Slow")));
        // The padding is ASCII, so its byte count equals the length of the QString read from it.
        QCOMPARE(answer.thumbnailUrl->size(), padding.size());
    }

    // Design files are large: one past the house's usual answer sizes still arrives whole.
    void largeFileArrivesWhole()
    {
        // 9 MiB is far beyond HTTP/2's default flow-control window of 65535 bytes.
        const QByteArray padding(9 * 1024 * 1024, 'y');
        const QByteArray file = "{\"name\": \"Large\", \"thumbnailUrl\": \"" + padding + "\"}";
        service->answerPath("/v1/files/large", FakeReply::text(file));
        const FileResponse answer = await(client().getFile(QStringLiteral("large")));
        QCOMPARE(answer.thumbnailUrl->size(), padding.size());
    }
};

// A class with Q_OBJECT in a .cpp file needs its moc output included after it, hence the include
// that ends the file.
CORVANE_TEST_GUILESS_MAIN(TestFigmaHttp2)
#include "tst_figma_http2.moc"
