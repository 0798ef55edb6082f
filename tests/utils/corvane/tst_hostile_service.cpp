// The service client driven by a hostile or broken service: answers nested far too deep,
// a service that accepts the connection and never answers or sends a byte at a time, answers
// larger than their kind may be, bodies the network layer cannot decode, redirects to another
// site, cookies the service sets, and error details that are not valid UTF-8. Each ends in a
// clean failure (or the documented answer) without a crash, a hang, a log row of megabytes or
// a leaked credential.

#include "utils/corvane/gateway_rig.h"

#include "database/database.h"
#include "database/log_query.h"
#include "database/log_row.h"
#include "support/json_print.h"
#include "utils/corvane/cookie_client.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/thrumlet.h"
#include "utils/platform/file_path.h"
#include "utils/service_config.h"

#include "test_registry.h"
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

QByteArray nestedArrays(int levels)
{
    return QByteArray(levels, '[') + QByteArray(levels, ']');
}

} // namespace

class TestHostileService : public GatewayRig
{
    Q_OBJECT

    QTemporaryDir dir;

    template <typename T> static std::shared_ptr<TaskOutcome<T>> finished(QCoro::Task<T> task)
    {
        auto outcome = startTask(std::move(task));
        [&] { QTRY_VERIFY2_WITH_TIMEOUT(outcome->done, "the call never ended", 10000); }();
        return outcome;
    }

    // Every log row of a type, read back through the database (reading them must work too).
    std::vector<LogRow> rows(const QString &type)
    {
        LogQuery query;
        query.type = type;
        return await(Database::instance().getLogEntries(query));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        FilePath::setFolderQuery([this](FilePath::Folder) { return dir.path(); });
        Database::instance();
    }

    void init()
    {
        startGateway("s3cr3t");
        // With every row written, a deep answer would also reach the log's converters.
        prefs->settings->setLogSiteCalls(true);
        prefs->settings->setLogSiteResults(true);
        await(Database::instance().customUpdate(QStringLiteral("DELETE FROM log")));
    }

    void cleanup() { stopGateway(); }

    void deepAnswerOfACommandFailsCleanly_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("bare value") << nestedArrays(100000);
        QTest::newRow("as data") << QByteArray("{\"returncode\":\"success\",\"data\":") +
                                        nestedArrays(100000) + "}";
        QTest::newRow("as error") << QByteArray("{\"returncode\":") + nestedArrays(100000) + "}";
    }

    void deepAnswerOfACommandFailsCleanly()
    {
        QFETCH(QByteArray, body);
        service->answerCommand("x.deep", FakeReply::text(body));
        const auto outcome = finished(transport->send("x.deep"));
        const auto error = outcome->errorAs<CorvaneParseException>();
        QVERIFY2(error, qPrintable(outcome->errorText()));
        QCOMPARE(error->message(), QStringLiteral("Parse Error from body"));
        QTRY_COMPARE(rows("parse_error").size(), size_t(1));
        const QString why = fromStd(
            Json::parse(rows("parse_error")[0].error->toStdString())["err"].get<std::string>());
        QVERIFY2(why.contains("nested deeper than 512"), qPrintable(why));
        QTRY_COMPARE(rows("corvane_send").size(), size_t(1));
    }

    void deepAnswersOfTheGatewayFailCleanly()
    {
        service->answerGateway("g.deep",
                               GatewayAnswer::raw("{\"success\":" + nestedArrays(100000) + "}"));
        service->answerGateway("g.deepError", GatewayAnswer::errorRaw("Bad", nestedArrays(100000)));
        const auto deep = startTask(gateway->thrumlet("g.deep"));
        const auto deepError = startTask(gateway->thrumlet("g.deepError"));
        QTRY_VERIFY(deep->done && deepError->done);

        // The answer is read as unreadable, as any other unreadable answer is.
        QVERIFY2(!deep->error, qPrintable(deep->errorText()));
        QCOMPARE(*deep->value, Json({{"returncode", "parse_error"}}));
        const auto error = deepError->errorAs<CorvaneGatewayException>();
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("Returned error Bad & could not decode error"));
        QTRY_COMPARE(rows("corvane_send").size(), size_t(1));
        QTRY_COMPARE(rows("parse_error").size(), size_t(1));
    }

    void errorDetailIsValidText()
    {
        // The reader's message quotes the byte it stopped at: here the first byte of "é".
        service->answerGateway("g.odd", GatewayAnswer::errorRaw("Odd", QByteArray("é")));
        const auto outcome = finished(gateway->thrumlet("g.odd"));
        const auto error = outcome->errorAs<CorvaneGatewayException>();
        QVERIFY(error);
        QVERIFY(error->detail().is_string());
        std::string written;
        try {
            written = error->detail().dump();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        QVERIFY(QString::fromStdString(written).contains(QChar::ReplacementCharacter));
        QTRY_COMPARE(rows("corvane_send").size(), size_t(1));
        // The row keeps the attribute's own text beside the note that it was not JSON.
        const Json entry = rows("corvane_send")[0].data["error"][0];
        QCOMPARE(entry["errorData"], Json("é"));
        QCOMPARE(entry["extra"], Json("Invalid return Json"));
    }

    void silentServiceFailsAfterTheTimeout()
    {
        transport->setTransferTimeout(200ms);
        service->answerCommand("x.silent", FakeReply::neverAnswer());
        service->answerGatewayBatch(FakeReply::neverAnswer());
        service->answerPath("/clientdb/1.js", FakeReply::neverAnswer());

        const auto command = finished(transport->send("x.silent"));
        const auto commandError = command->errorAs<CorvaneNetworkException>();
        QVERIFY2(commandError, qPrintable(command->errorText()));
        QCOMPARE(commandError->reason(), HttpNoAnswerError::Reason::timedOut);

        const auto batched = finished(gateway->thrumlet("g.silent"));
        QVERIFY2(batched->errorText().contains("timed out"), qPrintable(batched->errorText()));

        const auto download = finished(transport->getString("/clientdb/1.js"));
        QVERIFY2(download->errorAs<CorvaneNetworkException>(), qPrintable(download->errorText()));
    }

    void tricklingServiceEndsAtTheDeadline()
    {
        // A piece every 20 ms never lets the idle time-out fire; the deadline of each kind does.
        CorvaneTransport::Limits limits;
        limits.commandDeadline = 300ms;
        limits.gatewayDeadline = 300ms;
        limits.downloadDeadline = 300ms;
        transport->setLimits(limits);
        const FakeReply trickle = FakeReply::text(QByteArray(2000, ' ')).trickled(100, 20);
        service->answerCommand("x.trickle", trickle);
        service->answerGatewayBatch(trickle);
        service->answerPath("/clientdb/1.js", trickle);

        const auto command = finished(transport->send("x.trickle"));
        const auto commandError = command->errorAs<CorvaneNetworkException>();
        QVERIFY2(commandError, qPrintable(command->errorText()));
        QCOMPARE(commandError->reason(), HttpNoAnswerError::Reason::timedOut);
        QCOMPARE(commandError->message(),
                 QStringLiteral("The request timed out: it did not end within 0.3 s"));

        const auto batched = finished(gateway->thrumlet("g.trickle"));
        QVERIFY2(batched->errorText().contains("it did not end within 0.3 s"),
                 qPrintable(batched->errorText()));
        const auto download = finished(transport->getString("/clientdb/1.js"));
        QVERIFY2(download->errorText().contains("it did not end within 0.3 s"),
                 qPrintable(download->errorText()));
    }

    void answerOverItsCapIsRefused()
    {
        CorvaneTransport::Limits limits;
        limits.commandMaxBytes = 64 * 1024;
        limits.gatewayMaxBytes = 64 * 1024;
        limits.downloadMaxBytes = 64 * 1024;
        transport->setLimits(limits);
        const FakeReply huge = FakeReply::text(QByteArray(65 * 1024, 'x')).chunkedBody();
        service->answerCommand("x.huge", huge);
        service->answerGatewayBatch(huge);
        service->answerPath("/clientdb/1.js", huge);

        const auto command = finished(transport->send("x.huge"));
        const auto error = command->errorAs<CorvaneNetworkException>();
        QVERIFY2(error, qPrintable(command->errorText()));
        QCOMPARE(error->reason(), HttpNoAnswerError::Reason::tooLarge);
        QVERIFY2(finished(gateway->thrumlet("g.huge"))->errorText().contains("larger than 64 KB"),
                 "the gateway took the answer");
        const auto download = finished(transport->getString("/clientdb/1.js"));
        QVERIFY2(download->errorAs<CorvaneNetworkException>(), qPrintable(download->errorText()));
        // Nothing of a refused answer reaches the log.
        QTest::qWait(50);
        QVERIFY(rows("parse_error").empty());
    }

    void undecodableAnswerIsAFailure()
    {
        // The status arrives, the body cannot be decoded: never an empty answer taken as whole.
        const FakeReply packed =
            FakeReply::text("plain text, not gzip").withHeader("Content-Encoding", "gzip");
        service->answerCommand("x.packed", packed);
        service->answerGatewayBatch(packed);
        service->answerPath("/clientdb/1.js", packed);

        const auto command = finished(transport->send("x.packed"));
        const auto error = command->errorAs<CorvaneNetworkException>();
        QVERIFY2(error, qPrintable(command->errorText()));
        QCOMPARE(error->reason(), HttpNoAnswerError::Reason::network);
        QVERIFY(finished(gateway->thrumlet("g.packed"))->error);
        const auto download = finished(transport->getString("/clientdb/1.js"));
        QVERIFY2(download->errorAs<CorvaneNetworkException>(),
                 download->error ? qPrintable(download->errorText()) : "the download succeeded");
    }

    void unreadableLargeAnswerIsLoggedShort()
    {
        // Within the cap but not JSON, and long enough to be read on a worker thread: the
        // rows keep its start and its length, not the megabyte.
        QByteArray body = "<html>" + QByteArray(1024 * 1024, 'x') + "</html>";
        service->answerCommand("x.page", FakeReply::text(body));
        const auto outcome = finished(transport->send("x.page"));
        QVERIFY2(outcome->errorAs<CorvaneParseException>(), qPrintable(outcome->errorText()));

        QTRY_COMPARE(rows("parse_error").size(), size_t(1));
        const Json parsed = rows("parse_error")[0].data;
        QCOMPARE(parsed["length"], Json(body.size()));
        QCOMPARE(parsed["str"].get<std::string>().size(),
                 size_t(CorvaneTransport::loggedAnswerChars));
        QTRY_COMPARE(rows("corvane_send").size(), size_t(1));
        const Json sent = Json::parse(rows("corvane_send")[0].error->toStdString());
        QCOMPARE(sent["length"], Json(body.size()));
        QCOMPARE(sent["body"].get<std::string>().size(),
                 size_t(CorvaneTransport::loggedAnswerChars));
    }

    void answerWithATailIsNoSuccess_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("NUL and garbage") << QByteArray("\0garbage", 8);
        QTest::newRow("NUL alone") << QByteArray("\0", 1);
        QTest::newRow("white space and a NUL") << QByteArray(" \n\0", 3);
        QTest::newRow("a second value") << QByteArray(" {}");
    }

    // Whatever stands before it, an answer that goes on after its value is unreadable: through
    // a single command, and through the gateway, whose "\x00" is a NUL once repaired.
    void answerWithATailIsNoSuccess()
    {
        QFETCH(QByteArray, tail);
        service->answerCommand(
            "x.tail", FakeReply::text(R"({"returncode":"success","data":"before-nul"})" + tail));
        const auto command = finished(transport->send("x.tail"));
        const auto error = command->errorAs<CorvaneParseException>();
        QVERIFY2(error, command->error ? qPrintable(command->errorText()) : "read as a success");
        QCOMPARE(error->message(), QStringLiteral("Parse Error from body"));

        service->answerGateway("g.tail",
                               GatewayAnswer::raw(R"({"success":"before-nul"})" +
                                                  QByteArray(tail).replace('\0', "\\x00")));
        QCOMPARE(await(gateway->thrumlet("g.tail")), Json({{"returncode", "parse_error"}}));
    }

    void largeUnsuccessfulAnswerFailsWithAShortText()
    {
        // The failure text carries the answer as plain text: of a long one, only its start.
        Json items = Json::array();
        for (int i = 0; i < 20000; ++i)
            items.push_back(Json{{"id", i}, {"name", "item"}});
        service->answerCommand("x.refused",
                               FakeReply::json(Json{{"returncode", "denied"}, {"items", items}}));
        const auto outcome = finished(transport->send("x.refused"));
        const QString text = outcome->errorText();
        QVERIFY2(text.startsWith(QStringLiteral("Cmd \"x.refused\" returned unsuccesfully\nurl: ")),
                 qPrintable(text.left(200)));
        QVERIFY(text.contains(
            QStringLiteral("args: {returncode: denied, items: [{id: 0, name: item}, ")));
        QVERIFY2(text.size() < 2 * CorvaneTransport::loggedAnswerChars,
                 qPrintable(QString::number(text.size())));
    }

    void largeAnswerIsReadWhole()
    {
        // Read on a worker thread, it arrives as a small one does.
        Json items = Json::array();
        for (int i = 0; i < 20000; ++i)
            items.push_back(Json{{"id", i}, {"name", "item " + std::to_string(i)}});
        service->answerCommand("x.many", FakeReply::apiSuccess(items));
        service->answerGateway("g.many", GatewayAnswer::success(items));
        QCOMPARE(await(transport->send("x.many")), items);
        // The gateway reads a value that is not an object as {"success": value}, at any size.
        QCOMPARE(await(gateway->thrumlet("g.many")), Json({{"success", items}}));
    }

    void redirectToAnotherHostIsNotFollowed()
    {
        FakeService elsewhere;
        const QByteArray away = elsewhere.url("/steal").toEncoded();
        service->answerCommand("x.moved", FakeReply::text("", 302).withHeader("Location", away));
        service->answerGatewayBatch(FakeReply::text("", 307).withHeader("Location", away));
        service->answerPath("/clientdb/1.js",
                            FakeReply::text("", 301).withHeader("Location", away));

        const auto command = finished(transport->send("x.moved"));
        const auto error = command->errorAs<CorvaneNetworkException>();
        QVERIFY2(error, qPrintable(command->errorText()));
        QCOMPARE(error->reason(), HttpNoAnswerError::Reason::redirectRefused);
        QVERIFY(finished(gateway->thrumlet("g.moved"))->error);
        QVERIFY(finished(transport->getString("/clientdb/1.js"))->error);

        // Nothing reached the other host: neither the token in the query, nor the gateway's
        // body, nor the session cookie.
        QCOMPARE(elsewhere.requestCount(), 0);
        QCOMPARE(service->requestCount(), 3);
    }

    void cookiesTheServiceSetsAreNotSentBack()
    {
        const QByteArray setCookie = "tracker=1; Path=/";
        service->answerCommand("x.a", FakeReply::apiSuccess(1).withHeader("Set-Cookie", setCookie));
        service->answerGatewayBatch(
            FakeReply::text(GatewayAnswer::groupXml({{0, GatewayAnswer::success(1)}}))
                .withHeader("Set-Cookie", setCookie));

        QVERIFY(!finished(transport->send("x.a"))->error);
        QVERIFY(!finished(gateway->thrumlet("g.a"))->error);
        QVERIFY(!finished(transport->send("x.a"))->error);
        QVERIFY(!finished(gateway->thrumlet("g.a"))->error);
        // Signed out: no cookie of the ended session either.
        session->currentToken.reset();
        QVERIFY(!finished(transport->send("x.a"))->error);

        QCOMPARE(service->requestCount(), 5);
        for (const HttpRequest &request : service->requests())
            QVERIFY2(!request.hasHeader("Cookie"), request.header("Cookie").constData());
    }

    void sessionCookieSurvivesACookieTheServiceSets()
    {
        ServiceConfig::setHost("www.corvane.example.com");
        service->answerPath(
            "/upload",
            FakeReply::json({{"ok", true}}).withHeader("Set-Cookie", "vwwwforever=token=other"));
        CookieClient *client = transport->cookieClient();
        QNetworkRequest upload = client->request("/upload");
        upload.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain"));
        await(client->post(upload, QByteArray("1")));
        await(client->post(upload, QByteArray("2")));
        // And the download, through the transport's own client.
        service->answerPath("/clientdb/1.js", FakeReply::text("r = [];"));
        QCOMPARE(await(transport->getString("/clientdb/1.js")), QStringLiteral("r = [];"));

        QCOMPARE(service->requestCount(), 3);
        for (const HttpRequest &request : service->requests())
            QCOMPARE(request.header("Cookie"), QByteArray("vwwwforever=token=s3cr3t"));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestHostileService)
#include "tst_hostile_service.moc"
