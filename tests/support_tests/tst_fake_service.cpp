/*
 * Checks the HTTP double that other tests use in place of the real service. Most cases script
 * answers on a FakeService, send requests with a QNetworkAccessManager through fetch() or get(),
 * and compare both the answer and what the service recorded. Raw sockets are used where the client
 * would not produce the bytes wanted, such as pipelined or malformed requests. Client and double
 * share one thread, so whatever waits for an answer has to keep the event loop turning. The
 * gateway cases post a batch of commands and read the XML document that comes back.
 */
#include "support/block_reader.h"
#include "support/fake_service.h"
#include "support/json_print.h"
#include "utils/service_config.h"

#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include "test_registry.h"
#include <pugixml.hpp>

namespace {

// What one request came to, copied out of the reply so that it stays usable after the reply is
// gone.
struct Fetched
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Stays 0 when no HTTP answer arrived, for instance after a cut connection.
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    // Runs from just before the request is made until its answer has been read, so it includes
    // connecting.
    qint64 elapsedMs = 0;
};

// Sends one request and turns the event loop until it ends or ten seconds pass. With a multipart
// the request is a POST, and verb and body are ignored. The multipart stays the caller's: it must
// live until this returns and is deleted by the caller. A failed request is not an error here;
// callers look at the error and status fields.
Fetched fetch(QNetworkAccessManager &manager, QNetworkRequest request,
              const QByteArray &verb = "GET", const QByteArray &body = {},
              QHttpMultiPart *multipart = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *reply = multipart ? manager.post(request, multipart)
                                     : manager.sendCustomRequest(request, verb, body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // QSignalSpy::wait() counts only signals that come after it starts, so for a reply already
    // finished it would sit out the full ten seconds.
    if (!reply->isFinished())
        finished.wait(10000);
    Fetched result;
    result.error = reply->error();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply that was aborted may be closed already; its body is then left empty instead of
    // reading from a closed device.
    if (reply->isOpen())
        result.body = reply->readAll();
    result.contentType = reply->rawHeader("Content-Type");
    result.elapsedMs = clock.elapsed();
    // Everything needed has been copied by now, so the event loop may free the reply whenever it
    // gets there.
    reply->deleteLater();
    return result;
}

Fetched get(QNetworkAccessManager &manager, const QUrl &url)
{
    return fetch(manager, QNetworkRequest(url));
}

// Sends raw bytes and reads until the double closes the connection. The double runs in
// this thread, so the wait must keep the event loop turning (no blocking socket calls).
QByteArray exchange(quint16 port, const QByteArray &raw)
{
    QTcpSocket socket;
    QByteArray answer;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    // connectToHost() returns before the connection stands, so the bytes are sent from the
    // connected signal.
    QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(raw); });
    socket.connectToHost(QHostAddress::LocalHost, port);
    // connectToHost() has already left UnconnectedState, so coming back to it means that the
    // connection ended or was never made.
    const bool closed =
        QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    // A double that keeps the connection open fails the caller's comparison of the answer.
    return answer + socket.readAll() + (closed ? "" : "\n[connection left open]");
}

// A header line, then one command a line with its name, its position and its arguments. No line
// feed follows the last line, since a trailing one makes the service refuse the batch. The seven
// commands stand for different kinds of answer in gatewayBuildsTheGroupDocument, and "unknown.get"
// is the one left without a script.
const QByteArray gatewayBody = R"(["TH" 3 "PageUID" dummy "token" "tok-1"]
["session.self" 0 []]
["calendar.events.get2" 1 [  "from" 5 "list" [  1 2  ]  ]]
["chat.clearmessages" 2 [  "chatid" 9  ]]
["unknown.get" 3 []]
["clientdb.online.get" 4 [   ]]
["project.invite.count" 5 []]
["tasks.getNewTasksCount" 6 []])";

} // namespace

class TestFakeService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows run against the one set of scripts in scriptedAnswers(), so each also shows that
    // the other scripts do not get in its way.
    void scriptedAnswers_data()
    {
        QTest::addColumn<QString>("pathAndQuery");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("exact path, query ignored")
            << "/app/files/versions.json?date=17" << 200 << QByteArray(R"({"linux":"1.2"})");
        // "/changes/3" fits only the prefix "/changes/"; the next row fits "/changes/7" as well
        // and gets that answer, although the shorter prefix was scripted first.
        QTest::newRow("prefix") << "/changes/3?v=1-0" << 200 << QByteArray(R"({"changeid":1})");
        QTest::newRow("longest prefix")
            << "/changes/77?v=1-1" << 200 << QByteArray(R"({"changeid":2})");
        QTest::newRow("command")
            << "/api?response-format=JSON&func=calendar.prefs.get&args=&_ver_=1-2" << 200
            << QByteArray(R"({"returncode":"success","data":{"a":1}})");
        // A failed command is still HTTP status 200; the failure is told by the return code in the
        // body.
        QTest::newRow("command failure") << "/api?func=login.normal&args=x" << 200
                                         << QByteArray(R"({"returncode":"parse_failed"})");
        // "/api" has a script of its own, yet a request that names a command does not fall back to
        // it. The next row, without a command, gets it.
        QTest::newRow("unscripted command")
            << "/api?func=chat.postmsg" << 404 << QByteArray("no script for command chat.postmsg");
        QTest::newRow("api without command") << "/api" << 200 << QByteArray("plain api");
        QTest::newRow("unknown path")
            << "/nothing/here" << 404 << QByteArray("no script for /nothing/here");
        QTest::newRow("custom status") << "/app/api/upload-debug-file" << 503 << QByteArray("busy");
        // The client joins the chunks, so the body must equal the text as scripted.
        QTest::newRow("chunked answer")
            << "/clientdb/7.js" << 200 << QByteArray("var a = 1;\nvar b = 2;\n");
    }
    void scriptedAnswers()
    {
        QFETCH(QString, pathAndQuery);
        QFETCH(int, status);
        QFETCH(QByteArray, body);

        FakeService service;
        service.answerPath("/app/files/versions.json", FakeReply::json({{"linux", "1.2"}}));
        service.answerPathPrefix("/changes/", FakeReply::json({{"changeid", 1}}));
        service.answerPathPrefix("/changes/7", FakeReply::json({{"changeid", 2}}));
        service.answerCommand("calendar.prefs.get", FakeReply::apiSuccess({{"a", 1}}));
        service.answerCommand("login.normal", FakeReply::apiFailure("parse_failed"));
        service.answerPath("/api", FakeReply::text("plain api"));
        service.answerPath("/app/api/upload-debug-file", FakeReply::text("busy", 503));
        service.answerPath("/clientdb/7.js",
                           FakeReply::text("var a = 1;\nvar b = 2;\n").chunkedBody());

        // Declared after the service and so destroyed before it: the client's connections end
        // while the double still exists.
        QNetworkAccessManager manager;
        const Fetched answer = get(manager, service.url(pathAndQuery));
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.body, body);
        // The client did not have to send the request twice.
        QCOMPARE(service.requestCount(), 1);
    }

    void onceAnswersComeFirstAndHandlersSeeTheRequest()
    {
        FakeService service;
        // Answers scripted with Once are used up in the order given; the handler scripted after
        // them without Once then serves all later requests.
        service.answerPath("/p", FakeReply::text("first"), FakeService::Once);
        service.answerPath("/p", FakeReply::text("second"), FakeService::Once);
        // Builds its answer from the request, so "/p?n=3" gives "3 GET" and shows that the handler
        // runs anew for each request.
        service.answerPath("/p", [](const HttpRequest &request) {
            return FakeReply::text(request.queryValue("n").toUtf8() + " " + request.method);
        });
        QNetworkAccessManager manager;
        QCOMPARE(get(manager, service.url("/p")).body, QByteArray("first"));
        QCOMPARE(get(manager, service.url("/p")).body, QByteArray("second"));
        QCOMPARE(get(manager, service.url("/p?n=3")).body, QByteArray("3 GET"));
        QCOMPARE(get(manager, service.url("/p?n=4")).body, QByteArray("4 GET"));

        service.answerCommand("x.get", FakeReply::apiSuccess(1), FakeService::Once);
        QCOMPARE(get(manager, service.url("/api?func=x.get")).status, 200);
        QCOMPARE(get(manager, service.url("/api?func=x.get")).status, 404); // used up

        // An exception in a handler must not escape into the event loop; it becomes a 500 whose
        // body carries the text, so the failing test can show it.
        service.answerPath("/thrower", [](const HttpRequest &) -> FakeReply {
            throw std::runtime_error("bad fixture");
        });
        const Fetched failed = get(manager, service.url("/thrower"));
        QCOMPARE(failed.status, 500);
        QVERIFY(failed.body.contains("bad fixture"));
    }

    void delayedAnswerArrivesAfterItsDelay()
    {
        FakeService service;
        service.answerPath("/slow", FakeReply::text("late").delayed(300));
        QNetworkAccessManager manager;
        const Fetched answer = get(manager, service.url("/slow"));
        QCOMPARE(answer.body, QByteArray("late"));
        // Ten milliseconds below the delay of 300, as a timer may fire slightly early. There is no
        // upper bound, which would fail on a busy machine.
        QVERIFY2(answer.elapsedMs >= 290, QByteArray::number(answer.elapsedMs));
    }

    void cutConnectionFailsTheRequest_data()
    {
        QTest::addColumn<bool>("midBody");
        QTest::addColumn<int>("attempts");
        // The client resends once when the connection closes before any byte of an answer.
        QTest::newRow("before the answer") << false << 2;
        // Part of an answer has arrived by then, so the client gives up and the service sees a
        // single request.
        QTest::newRow("in the middle of the body") << true << 1;
    }
    void cutConnectionFailsTheRequest()
    {
        QFETCH(bool, midBody);
        QFETCH(int, attempts);
        FakeService service;
        // Script without Once: the resent request of the first row has to be cut as well, or it
        // would succeed.
        service.answerPath("/cut", midBody ? FakeReply::text(QByteArray(1000, 'x')).cutMidBody()
                                           : FakeReply::cutBeforeAnswer());
        QNetworkAccessManager manager;
        const Fetched answer = get(manager, service.url("/cut"));
        QVERIFY(answer.error != QNetworkReply::NoError);
        // Holds for both rows: no body at all, or a part of the 1000 bytes.
        QVERIFY(answer.body.size() < 1000);
        QCOMPARE(service.requestCount(), attempts);
        // The double learns of the closed connection through the event loop, perhaps after the
        // reply has finished, hence the retry.
        QTRY_COMPARE(service.connectionCount(), 0);
    }

    void neverAnsweredRequestEndsInTheClientsTimeOut()
    {
        FakeService service;
        service.answerPath("/hang", FakeReply::neverAnswer());
        QNetworkAccessManager manager;
        QNetworkRequest request(service.url("/hang"));
        // Far below the ten seconds that fetch() waits, so the client's own limit is what ends the
        // request.
        request.setTransferTimeout(300);
        const Fetched answer = fetch(manager, request);
        // Qt reports a transfer time-out as a cancelled operation, and unlike a dropped connection
        // it does not lead to a second attempt.
        QCOMPARE(answer.error, QNetworkReply::OperationCanceledError);
        QCOMPARE(service.requestCount(), 1);
        QTRY_COMPARE(service.connectionCount(), 0);
    }

    void heldAnswersWaitForRelease()
    {
        FakeService service;
        service.answerPath("/held", FakeReply::text("now").held());
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(QNetworkRequest(service.url("/held")));
        // Until the request has reached the service there is nothing to hold, and the checks below
        // would prove nothing.
        QVERIFY(service.waitForRequests(1));
        // Gives an answer that was wrongly not held the time to arrive.
        QTest::qWait(100);
        QVERIFY(!reply->isFinished());
        QCOMPARE(service.heldCount(), 1);
        // Only sends the answer on its way; the client still needs the event loop to receive it,
        // so the next check retries.
        service.releaseHeld();
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->readAll(), QByteArray("now"));
        QCOMPARE(service.heldCount(), 0);
        delete reply;
    }

    void recordsEveryRequest()
    {
        FakeService service;
        service.answerPath("/uploader.cgi", FakeReply::json({{"result", "success"}}));
        // Set up before the first request so that it counts both.
        QSignalSpy received(&service, &FakeService::requestReceived);
        QNetworkAccessManager manager;

        // The query mixes the awkward cases: encoded blanks and quotes, a literal plus, an empty
        // value, a name without "=" and a non-ASCII letter.
        QNetworkRequest request(service.url(
            "/uploader.cgi?type=api&args=%20%20%22a%20b%22%20%20&plus=a+b&empty=&flag&x=%C3%AB"));
        request.setRawHeader("Cookie", "vcorvaneforever=token=abc");
        request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
        QCOMPARE(fetch(manager, request, "POST", "body text").status, 200);
        // No script fits this path, but a request answered with 404 is recorded like any other.
        QCOMPARE(get(manager, service.url("/second")).status, 404);

        QVERIFY(service.waitForRequests(2));
        QCOMPARE(received.count(), 2);
        const HttpRequest first = service.requests().first();
        // The signal carries the recorded request itself, not just the news that one came.
        QCOMPARE(received.first().first().value<HttpRequest>().body, first.body);
        QCOMPARE(first.index, 0);
        QCOMPARE(first.method, QByteArray("POST"));
        QCOMPARE(first.path, QString("/uploader.cgi"));
        // The raw query is kept as sent, with nothing decoded.
        QCOMPARE(first.rawQuery,
                 QByteArray("type=api&args=%20%20%22a%20b%22%20%20&plus=a+b&empty=&flag&x=%C3%AB"));
        // Percent codes are decoded once and a plus stays a plus; it is not turned into a blank as
        // in form data. Items keep their order.
        const QList<QPair<QString, QString>> items{{"type", "api"},     {"args", R"(  "a b"  )"},
                                                   {"plus", "a+b"},     {"empty", ""},
                                                   {"flag", QString()}, {"x", "ë"}};
        QCOMPARE(first.queryItems, items);
        // An item with an empty value is present; hasQueryItem() tells it from one that is
        // missing, such as "none" below.
        QVERIFY(first.hasQueryItem("empty") && first.queryValue("empty").isEmpty());
        QVERIFY(first.hasQueryItem("flag"));
        QVERIFY(!first.hasQueryItem("none"));
        // The decoded value is the argument text as the block reader takes it, its surrounding
        // blanks included.
        QCOMPARE(BlockReader::readArgs(first.queryValue("args")), Json::array({"a b"}));
        // Asked for in lower case though sent as "Cookie": header names compare without regard to
        // case.
        QCOMPARE(first.header("cookie"), QByteArray("vcorvaneforever=token=abc"));
        QVERIFY(!first.hasHeader("X-Missing"));
        QCOMPARE(first.body, QByteArray("body text"));
        QVERIFY(first.arrivalTime.isValid());

        const HttpRequest second = service.lastRequest();
        QCOMPARE(second.index, 1);
        QCOMPARE(second.method, QByteArray("GET"));
        QVERIFY(second.body.isEmpty());
        // Not strictly later, since both may arrive within the same millisecond.
        QVERIFY(second.arrivalMs >= first.arrivalMs);
        QCOMPARE(second.connectionId, first.connectionId); // kept alive
        QCOMPARE(service.requestsTo("/second").size(), 1);

        service.clearRequests();
        QCOMPARE(service.requestCount(), 0);
    }

    void readsRawRequests_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QByteArrayList>("bodies");      // recorded, in order
        QTest::addColumn<QByteArray>("firstStatusLine"); // of the answer
        // Chunk sizes are hexadecimal: 4 bytes, then A for 10, make the 14 recorded. The extension
        // after the semicolon and the trailer after the last chunk do not belong to the body.
        QTest::newRow("chunked body")
            << QByteArray("POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
                          "Connection: close\r\n\r\n4\r\nabcd\r\nA;ext=1\r\n0123456789\r\n"
                          "0\r\nTrailer: t\r\n\r\n")
            << QByteArrayList{"abcd0123456789"} << QByteArray("HTTP/1.1 200 OK");
        // Both requests arrive in one write, so the reader must cut the first body at 3 bytes and
        // go on with the rest. The second one asks for the close that exchange() waits for.
        QTest::newRow("pipelined")
            << QByteArray("POST /echo HTTP/1.1\r\nContent-Length: 3\r\n\r\none"
                          "POST /echo HTTP/1.1\r\nContent-Length: 3\r\nConnection: close\r\n"
                          "\r\ntwo")
            << QByteArrayList{"one", "two"} << QByteArray("HTTP/1.1 200 OK");
        // Without a keep-alive header HTTP/1.0 ends the connection after one answer, so no
        // "Connection: close" is needed here.
        QTest::newRow("HTTP/1.0 closes after the answer")
            << QByteArray("GET /echo HTTP/1.0\r\n\r\n") << QByteArrayList{""}
            << QByteArray("HTTP/1.1 200 OK");
        // A request that cannot be read gets a 400 and is not recorded, hence the empty list in
        // this row and the two after it.
        QTest::newRow("bad request line") << QByteArray("HELLO\r\n\r\n") << QByteArrayList{}
                                          << QByteArray("HTTP/1.1 400 Bad Request");
        QTest::newRow("bad content length")
            << QByteArray("POST /echo HTTP/1.1\r\nContent-Length: -4\r\n\r\n") << QByteArrayList{}
            << QByteArray("HTTP/1.1 400 Bad Request");
        // "zz" is not a hexadecimal chunk size.
        QTest::newRow("bad chunk")
            << QByteArray("POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n")
            << QByteArrayList{} << QByteArray("HTTP/1.1 400 Bad Request");
    }
    void readsRawRequests()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QByteArrayList, bodies);
        QFETCH(QByteArray, firstStatusLine);
        FakeService service;
        service.answerPath(
            "/echo", [](const HttpRequest &request) { return FakeReply::text(request.body); });
        const QByteArray answer = exchange(service.port(), raw);
        QVERIFY2(answer.startsWith(firstStatusLine + "\r\n"), answer.constData());
        QByteArrayList recorded;
        for (const HttpRequest &request : service.requests())
            recorded << request.body;
        QCOMPARE(recorded, bodies);
        // One success for each recorded request: two for the pipelined row, none for the bad ones.
        QCOMPARE(answer.count("HTTP/1.1 200 OK"), qsizetype(bodies.size()));
    }

    void answersExpectContinueBeforeTheBody()
    {
        FakeService service;
        service.answerPath("/echo", [](const HttpRequest &r) { return FakeReply::text(r.body); });
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, service.port());
        // A blocking wait will do here although the double shares this thread: the system
        // completes the connection for a listening socket before the double accepts it.
        QVERIFY(socket.waitForConnected(5000));
        // The headers alone; the five bytes of the body are held back until the service asks for
        // them.
        socket.write("POST /echo HTTP/1.1\r\nContent-Length: 5\r\nExpect: 100-continue\r\n\r\n");
        QByteArray answer;
        // The answer is gathered inside the condition, so bytes that come in pieces over several
        // tries add up. The blank line after the status shows that the interim answer is complete.
        QTRY_VERIFY((answer += socket.readAll()).contains("100 Continue\r\n\r\n"));
        socket.write("hello");
        QTRY_VERIFY((answer += socket.readAll()).endsWith("hello"));
    }

    void multipartRoundTrip()
    {
        FakeService service;
        service.answerPath("/app/api/upload-debug-file", FakeReply::text("ok"));
        // The length is given because the text holds a NUL, where QByteArray would otherwise stop;
        // 29 takes in the 28 characters written and the NUL that ends the literal. The line
        // starting with two dashes looks like a boundary, and the 3000 bytes of 0xFF are not valid
        // UTF-8, so a reader that splits carelessly or treats the data as text would change it.
        const QByteArray file =
            QByteArray("SQLite format 3\0\r\n--tricky\r\n", 29) + QByteArray(3000, '\xff');

        auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart user;
        user.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"user\"");
        user.setBody("Unknown");
        QHttpPart type;
        type.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"type\"");
        type.setBody("sqlite");
        QHttpPart filePart;
        filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                           "form-data; name=\"file\"; filename=\"db.sqlite\"");
        filePart.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
        filePart.setBody(file);
        multipart->append(user);
        multipart->append(type);
        multipart->append(filePart);

        QNetworkAccessManager manager;
        const Fetched answer =
            fetch(manager, QNetworkRequest(service.url("/app/api/upload-debug-file")), "POST", {},
                  multipart);
        // Posting does not take ownership, and the parts are read while sending, so it may go only
        // now that the request has ended.
        delete multipart;
        QCOMPARE(answer.body, QByteArray("ok"));

        const QList<MultipartPart> parts = service.lastRequest().multipartParts();
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts[0].name, QString("user"));
        QCOMPARE(parts[0].text(), QString("Unknown"));
        // A part without a file name has none at all, which is different from an empty one.
        QVERIFY(!parts[0].fileName);
        QCOMPARE(parts[1].text(), QString("sqlite"));
        const auto stored = MultipartReader::find(parts, "file");
        QVERIFY(stored);
        QCOMPARE(stored->fileName.value_or(QString()), QString("db.sqlite"));
        QCOMPARE(stored->contentType, QByteArray("application/octet-stream"));
        // Equal to the byte: the line break before the next boundary belongs to the boundary and
        // not to the file.
        QCOMPARE(stored->data, file);
        // Names must match in full; "thefile" merely ends in one that exists.
        QVERIFY(!MultipartReader::find(parts, "thefile"));
    }

    void multipartReaderRejectsBrokenBodies_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        // The boundary is quoted, so the rows below reach their intended fault only if the reader
        // strips the quotes and looks for "--b1".
        const QByteArray type = "multipart/form-data; boundary=\"b1\"";
        QTest::newRow("not multipart") << QByteArray("text/plain") << QByteArray("x");
        QTest::newRow("no first boundary") << type << QByteArray("hello");
        // The data runs to the end of the body without "--b1--", as in an upload that was cut
        // short.
        QTest::newRow("no closing boundary")
            << type << QByteArray("--b1\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nx");
        // Well formed but for the missing name, without which a part could not be looked up.
        QTest::newRow("no name")
            << type << QByteArray("--b1\r\nContent-Disposition: form-data\r\n\r\nx\r\n--b1--\r\n");
        QTest::newRow("no disposition")
            << type << QByteArray("--b1\r\nContent-Type: text/plain\r\n\r\nx\r\n--b1--\r\n");
    }
    void multipartReaderRejectsBrokenBodies()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QVERIFY_THROWS_EXCEPTION(MultipartReader::MultipartError,
                                 MultipartReader::read(contentType, body));
    }

    // Sends the seven commands of gatewayBody, each set to end in its own way, and checks the XML
    // document first and the recorded batch after it. In the document a command's outcome is
    // either CDATA holding JSON, an error attribute with optional data, or nothing.
    void gatewayBuildsTheGroupDocument()
    {
        FakeService service;
        service.answerGateway("session.self", GatewayAnswer::success({{"id", 1}}));
        // Echoes its arguments, which shows that a handler sees them already folded into an
        // object. json() sends the value as it is, without the "success" wrapper.
        service.answerGateway("calendar.events.get2", [](const GatewayCommand &command) {
            return GatewayAnswer::json(command.argsObject());
        });
        // Quotes and angle brackets have to be escaped in an XML attribute; the comparison further
        // down fails if they do not survive.
        const Json why{{"why", "a \"b\" <c>"}};
        service.answerGateway("chat.clearmessages", GatewayAnswer::error("Requires-login", why));
        service.answerGateway("clientdb.online.get", GatewayAnswer::errorRaw("Broken", {}));
        // Leaves the command out of the document altogether, whereas noData() below keeps its
        // element but puts nothing in it.
        service.answerGateway("project.invite.count", GatewayAnswer::omit());
        service.answerGateway("tasks.getNewTasksCount", GatewayAnswer::noData());

        QNetworkAccessManager manager;
        QNetworkRequest request(service.url(FakeService::gatewayPath));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain; charset=utf-8");
        const Fetched answer = fetch(manager, request, "POST", gatewayBody);
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.contentType.startsWith("text/xml"));

        pugi::xml_document document;
        QVERIFY(document.load_buffer(answer.body.constData(), answer.body.size()));
        const pugi::xpath_node_set cmds = document.select_nodes("/group/cmd");
        QCOMPARE(cmds.size(), size_t(6)); // project.invite.count left out
        QList<int> ids;
        for (const auto &cmd : cmds)
            ids << cmd.node().attribute("id").as_int(-1);
        // Ids are the positions from the request, so 5 is skipped and the index into cmds no
        // longer equals the id from there on.
        QCOMPARE(ids, QList<int>({0, 1, 2, 3, 4, 6}));

        // Gives a null value when the first child is not CDATA, so a wrong kind of answer fails
        // the comparison instead of throwing in the parser.
        auto cdata = [&](size_t i) {
            const pugi::xml_node first = cmds[i].node().first_child();
            return first.type() == pugi::node_cdata ? Json::parse(first.value()) : Json();
        };
        QCOMPARE(cdata(0), Json::parse(R"({"success":{"id":1}})"));
        QCOMPARE(cdata(1), Json::parse(R"({"from":5,"list":[1,2]})"));
        const pugi::xml_node refused = cmds[2].node();
        QCOMPARE(QString(refused.attribute("error").value()), QString("Requires-login"));
        QCOMPARE(Json::parse(refused.attribute("errordata").value()), why);
        QVERIFY(refused.first_child().empty());
        // A command without a script fails by itself, with its name in the error data; the batch
        // still has status 200 and its other commands are answered.
        QCOMPARE(QString(cmds[3].node().attribute("error").value()), QString("Unscripted"));
        QCOMPARE(Json::parse(cmds[3].node().attribute("errordata").value()),
                 Json::parse(R"({"command":"unknown.get"})"));
        QCOMPARE(QString(cmds[4].node().attribute("error").value()), QString("Broken"));
        // errorRaw() with empty data writes no errordata attribute.
        QVERIFY(cmds[4].node().attribute("errordata").empty());
        // Index 5 is the command with id 6, answered with noData(): neither content nor error.
        QVERIFY(cmds[5].node().first_child().empty());
        QVERIFY(cmds[5].node().attribute("error").empty());

        const QList<GatewayBatch> batches = service.gatewayBatches();
        QCOMPARE(batches.size(), 1);
        const GatewayBatch &batch = batches.first();
        QCOMPARE(batch.token(), QString("tok-1"));
        // The header's fourth item is the bare dummy, which must be recorded as a word and not as
        // a string.
        QVERIFY(BlockReader::isWord(batch.header[3]));
        QCOMPARE(batch.commandNames(),
                 QStringList({"session.self", "calendar.events.get2", "chat.clearmessages",
                              "unknown.get", "clientdb.online.get", "project.invite.count",
                              "tasks.getNewTasksCount"}));
        QCOMPARE(batch.commands[1].position, 1);
        // The text between the brackets is kept exactly as sent, blanks included, beside the
        // parsed form in args.
        QCOMPARE(batch.commands[1].argsText, QString(R"(  "from" 5 "list" [  1 2  ]  )"));
        QCOMPARE(batch.commands[4].argsText, QString("   "));
        QCOMPARE(batch.commands[4].args, Json::array());
    }

    // The same command twice, at positions 7 and 3: ids are copied from the request rather than
    // counted, and the answers keep the order of the lines instead of being sorted by id.
    void gatewayPositionsComeFromTheRequest()
    {
        FakeService service;
        // Serves the first of the two commands, so within a single batch a Once answer is already
        // used up when the second is looked at.
        service.answerGateway("a.get", GatewayAnswer::json(1), FakeService::Once);
        service.answerGateway("a.get", GatewayAnswer::json(2));
        QNetworkAccessManager manager;
        const QByteArray body = "[\"TH\" 3 \"PageUID\" dummy \"token\" \"t\"]\n"
                                "[\"a.get\" 7 []]\n[\"a.get\" 3 []]";
        const Fetched answer =
            fetch(manager, QNetworkRequest(service.url(FakeService::gatewayPath)), "POST", body);
        pugi::xml_document document;
        QVERIFY(document.load_buffer(answer.body.constData(), answer.body.size()));
        const auto cmds = document.select_nodes("/group/cmd");
        QCOMPARE(cmds.size(), size_t(2));
        QCOMPARE(cmds[0].node().attribute("id").as_int(), 7);
        QCOMPARE(QString(cmds[0].node().child_value()), QString("1"));
        QCOMPARE(cmds[1].node().attribute("id").as_int(), 3);
        QCOMPARE(QString(cmds[1].node().child_value()), QString("2"));
    }

    void gatewayWholeBatchVariants()
    {
        FakeService service;
        service.answerGateway("a.get", GatewayAnswer::json(1));
        // A batch answer replaces the whole document, so the command's own script is not used.
        // This one and the next, a 200 with broken XML, serve one batch each.
        service.answerGatewayBatch(FakeReply::text("oops", 500), FakeService::Once);
        service.answerGatewayBatch(FakeReply::text("<group><cmd", 200), FakeService::Once);
        QNetworkAccessManager manager;
        const QUrl url = service.url(FakeService::gatewayPath);
        const QByteArray body = "[\"TH\" 3 \"PageUID\" dummy \"token\" \"t\"]\n[\"a.get\" 0 []]";

        QCOMPARE(fetch(manager, QNetworkRequest(url), "POST", body).status, 500);
        QCOMPARE(fetch(manager, QNetworkRequest(url), "POST", body).body,
                 QByteArray("<group><cmd"));
        // Both single answers are spent, and the command's script takes effect again.
        QVERIFY(fetch(manager, QNetworkRequest(url), "POST", body).body.contains("CDATA[1]"));

        // Not a gateway batch: a trailing line feed, a line of another shape, no header.
        for (const QByteArray &bad : {body + "\n", QByteArray("[\"TH\" 3]\n[\"a.get\" [] 0]"),
                                      QByteArray("[\"a.get\" 0 []]")}) {
            const Fetched refused = fetch(manager, QNetworkRequest(url), "POST", bad);
            QCOMPARE(refused.status, 400);
            // The body says why, which tells this refusal from other 400 answers.
            QVERIFY(refused.body.startsWith("not a gateway batch"));
        }
        // Batches are recorded even when a whole-batch answer replaced their document; the refused
        // ones are not.
        QCOMPARE(service.gatewayBatches().size(), 3); // the three readable ones

        service.setGatewayDelay(200);
        QVERIFY(fetch(manager, QNetworkRequest(url), "POST", body).elapsedMs >= 190);
        // Taken back so that the wait measured next can come only from the answer's own delay.
        service.setGatewayDelay(0);
        // A later script without Once takes the place of the earlier one for the same command.
        service.answerGateway("a.get", GatewayAnswer::json(1).delayed(250));
        QVERIFY(fetch(manager, QNetworkRequest(url), "POST", body).elapsedMs >= 240);
    }

    // A refused command gets the service's failure answer, single or in a gateway batch, and
    // its script never runs; the batch's other commands are answered as ever.
    void refusedCommandsGetTheFailureAnswerAndRunNoScript()
    {
        FakeService service;
        // Shared by both handlers, so a single count shows whether either of them ran.
        int runs = 0;
        service.answerCommand("calendar.event.set", [&runs](const HttpRequest &) {
            ++runs;
            return FakeReply::apiSuccess(true);
        });
        service.answerGateway("chat.clearmessages", [&runs](const GatewayCommand &) {
            ++runs;
            return GatewayAnswer::success(true);
        });
        service.answerGateway("session.self", GatewayAnswer::success({{"id", 1}}));
        service.refuseCommands({"calendar.event.set", "chat.clearmessages"});
        QNetworkAccessManager manager;

        const Fetched single =
            get(manager, service.url("/api?func=calendar.event.set&args=%22id%22%201"));
        // The refusal is no HTTP error; it sits in the return code, under errobj.
        QCOMPARE(single.status, 200);
        const Json answer = Json::parse(single.body.toStdString());
        QCOMPARE(answer["returncode"]["errobj"]["errorid"], Json(FakeService::refusedError));

        const QByteArray body =
            "[\"TH\" 3 \"PageUID\" dummy \"token\" \"t\"]\n"
            "[\"session.self\" 0 []]\n[\"chat.clearmessages\" 1 [\"chatid\" 9]]";
        const Fetched batch =
            fetch(manager, QNetworkRequest(service.url(FakeService::gatewayPath)), "POST", body);
        pugi::xml_document document;
        QVERIFY(document.load_buffer(batch.body.constData(), batch.body.size()));
        const auto cmds = document.select_nodes("/group/cmd");
        QCOMPARE(cmds.size(), size_t(2));
        // The command beside the refused one gets its scripted answer unchanged.
        QCOMPARE(QString(cmds[0].node().child_value()), QString(R"({"success":{"id":1}})"));
        QCOMPARE(QString(cmds[1].node().attribute("error").value()),
                 QString(FakeService::refusedError));
        QCOMPARE(Json::parse(cmds[1].node().attribute("errordata").value()),
                 Json::parse(R"({"command":"chat.clearmessages"})"));
        // Checked before the refusal is lifted, as the next request does run a script.
        QCOMPARE(runs, 0);

        // The new list replaces the old one, so an empty list refuses nothing and the scripts,
        // kept all along, work again.
        service.refuseCommands({});
        QCOMPARE(get(manager, service.url("/api?func=calendar.event.set")).body,
                 QByteArray(R"({"returncode":"success","data":true})"));
        QCOMPARE(runs, 1);
    }

    // A slow service answers every request late by the latency, give or take its jitter: an
    // answer to a later request may come first.
    void latencyDelaysAnswersAndJitterLetsThemOvertake()
    {
        FakeService service;
        service.answerPath("/first", FakeReply::text("first"));
        service.answerCommand("chat.postmsg", FakeReply::apiSuccess(true));
        QList<int> quarters;
        // The function is given a quarter of the latency, 300 / 4 = 75, and answers the shift to
        // add: the first answer waits 300 + 75 = 375 ms, the second 300 - 75 = 225 ms.
        service.setLatency(300, [&quarters](int quarter) {
            quarters << quarter;
            // The first answer as late as the jitter goes, the next as early.
            return quarters.size() == 1 ? quarter : -quarter;
        });
        QNetworkAccessManager manager;
        QElapsedTimer clock;
        clock.start();
        QStringList finished;
        qint64 firstMs = 0;
        QNetworkReply *first = manager.get(QNetworkRequest(service.url("/first")));
        QObject::connect(first, &QNetworkReply::finished, [&] {
            finished << "first";
            firstMs = clock.elapsed();
        });
        // The second request goes out only when the first has arrived, which fixes which of them
        // gets the longer delay.
        QVERIFY(service.waitForRequests(1));
        QNetworkReply *second = manager.get(QNetworkRequest(service.url("/api?func=chat.postmsg")));
        QObject::connect(second, &QNetworkReply::finished, [&] { finished << "second"; });
        QTRY_COMPARE(finished.size(), 2);
        // With delays of 375 and 225 ms the second has about 150 ms in hand, less the short time
        // by which it was sent later.
        QCOMPARE(finished, QStringList({"second", "first"}));
        QCOMPARE(quarters, QList<int>({75, 75}));
        // Above 300, so the jitter must have been added, and 35 ms below the full 375 to allow for
        // early timers.
        QVERIFY2(firstMs >= 340, QByteArray::number(firstMs));
        QCOMPARE(first->readAll(), QByteArray("first"));
        delete first;
        delete second;
    }

    void droppedConnectionsAreResentByTheClient()
    {
        FakeService service;
        // Two silent answers for the two original requests; the requests that the client sends
        // again after the drop find only the lasting script.
        service.answerPath("/hang", FakeReply::neverAnswer(), FakeService::Once);
        service.answerPath("/hang", FakeReply::neverAnswer(), FakeService::Once);
        service.answerPath("/hang", FakeReply::text("again"));
        QNetworkAccessManager manager;
        QNetworkReply *first = manager.get(QNetworkRequest(service.url("/hang")));
        QNetworkReply *second = manager.get(QNetworkRequest(service.url("/hang?2")));
        QVERIFY(service.waitForRequests(2));
        // Neither request has been answered, so the second could not reuse the first one's
        // connection.
        QCOMPARE(service.connectionCount(), 2);
        // No byte of an answer has gone out, which is the case in which the client sends a request
        // again by itself.
        service.dropConnections();
        QTRY_VERIFY(first->isFinished() && second->isFinished());
        QCOMPARE(first->readAll(), QByteArray("again"));
        QCOMPARE(second->readAll(), QByteArray("again"));
        // Two originals and one further attempt for each.
        QCOMPARE(service.requestCount(), 4);
        QVERIFY(service.requests()[2].connectionId >= 2); // on new connections
        delete first;
        delete second;
    }

    void pointsTheClientHereAndBack()
    {
        // Kept to compare with at the end, since pointClientHere() changes an address that the
        // whole process shares.
        const QUrl original = ServiceConfig::baseUrl();
        {
            // Lives in a scope of its own, because it is the end of the service that puts the
            // former address back; without that, later cases in this process would talk to a port
            // nobody listens on.
            FakeService service;
            QVERIFY(service.isListening());
            QVERIFY(service.port() > 0);
            QCOMPARE(service.baseUrl().host(), QString("127.0.0.1"));
            service.pointClientHere();
            QCOMPARE(ServiceConfig::baseUrl(), service.baseUrl());
            // The client has two addresses, and both must lead to the double.
            QCOMPARE(ServiceConfig::webUrl(), service.baseUrl());
            QCOMPARE(service.url("/changes/7?v=1-2").toString(),
                     service.baseUrl().toString() + "/changes/7?v=1-2");
        }
        QCOMPARE(ServiceConfig::baseUrl(), original);
    }
};

CORVANE_TEST_GUILESS_MAIN(TestFakeService)
#include "tst_fake_service.moc"
