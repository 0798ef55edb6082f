// Single server commands against the service double: the request, the answers and failures,
// the sign-out on a rejected session, holds, and the cookie-carrying client.

#include "support/fake_service.h"
#include "support/pool_gate.h"
#include "support/process_state.h"
#include "utils/corvane/transport_fixture.h"

#include "support/block_reader.h"
#include "utils/corvane/cookie_client.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/service_config.h"

#include "test_registry.h"
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace std::chrono_literals;

// Each test gets its own service double, session, settings and transport from init. A test
// prepares answers with answerCommand or answerPath, starts a call, and then looks at the outcome
// and at the last request the double took.
class TestCorvaneSend : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeService> service;
    std::unique_ptr<TestSettings> prefs;
    std::unique_ptr<FakeSession> session;
    std::unique_ptr<CorvaneTransport> transport;

    // Sends one command and spins the event loop until the task is done, so callers can read the
    // outcome at once.
    std::shared_ptr<TaskOutcome<Json>> run(const QString &command, CorvaneArgs args = {})
    {
        auto outcome = startTask(transport->send(command, std::move(args)));
        // QTRY_VERIFY leaves the enclosing function with a plain return, which a function with a
        // result cannot have, hence the lambda. After a time-out only the lambda is left, and run
        // still returns an outcome, then with done unset.
        [&] { QTRY_VERIFY(outcome->done); }();
        return outcome;
    }

    // Rebuilds the address from the request as it arrived, with the raw query, because the port
    // and the call stamp differ from run to run.
    QString address(const HttpRequest &request) const
    {
        return service->baseUrl().toString() + request.path + "?" +
               QString::fromLatin1(request.rawQuery);
    }

private Q_SLOTS:
    void init()
    {
        // The service comes first, since pointClientHere sets where the client sends. The session
        // and settings are made before the transport, which is given a reference to the one and a
        // pointer into the other.
        service = std::make_unique<FakeService>();
        service->pointClientHere();
        ServiceConfig::setDomain("corvane.example.com");
        session = std::make_unique<FakeSession>();
        prefs = std::make_unique<TestSettings>();
        transport = std::make_unique<CorvaneTransport>(*session);
        transport->setSettings(prefs->settings.get());
    }

    void cleanup()
    {
        // The transport goes first because it refers to the session and the settings; the
        // process-wide state is reset last, when nothing made in init is left.
        transport.reset();
        session.reset();
        prefs.reset();
        service.reset();
        ProcessState::reset();
    }

    void requestAddressAndSharedCounter()
    {
        service->answerCommand("calendar.prefs.get", FakeReply::apiSuccess({{"a", 1}}));
        const auto first = run("calendar.prefs.get");
        QVERIFY2(!first->error, qPrintable(first->errorText()));
        QCOMPARE(fromStd(first->value->dump()), QStringLiteral(R"({"a":1})"));

        const QString start = QString::number(transport->startMillis());
        QCOMPARE(service->lastRequest().path, QStringLiteral("/api"));
        // The last parameter is the transport's start time and a call number, which begins at 0.
        // Without a token the query ends there.
        QCOMPARE(service->lastRequest().rawQuery,
                 ("response-format=JSON&func=calendar.prefs.get&args=&_ver_=" + start + "-0")
                     .toLatin1());

        // The change poll takes the next number; then a signed-in call carries the token.
        QCOMPARE(transport->takeCallStamp(), start + "-1");
        session->currentToken = "t0k";
        run("calendar.prefs.get");
        QCOMPARE(
            service->lastRequest().rawQuery,
            ("response-format=JSON&func=calendar.prefs.get&args=&_ver_=" + start + "-2&token=t0k")
                .toLatin1());
    }

    void argumentTexts()
    {
        service->answerCommand("x.y", FakeReply::apiSuccess(nullptr));
        // Text goes out unchanged, only percent-encoded.
        run("x.y", QStringLiteral("\"a b\"&c=d!~*'()"));
        // The query splits into response-format, func and args, so args is at index 2. The &
        // inside the text is sent as %26 and therefore does not split it, while !~*'() go out
        // unescaped.
        QCOMPARE(service->lastRequest().rawQuery.split('&').at(2),
                 QByteArray("args=%22a%20b%22%26c%3Dd!~*'()"));
        QCOMPARE(service->lastRequest().queryValue("args"), QStringLiteral("\"a b\"&c=d!~*'()"));

        // Any other value is written in block notation.
        run("x.y", Json{{"id", 12}, {"name", "Ann"}});
        // A map is flattened into a list of alternating keys and values in their own order, so
        // {id: 12, name: Ann} is read back as four items.
        QCOMPARE(fromStd(BlockReader::readArgs(service->lastRequest().queryValue("args")).dump()),
                 QStringLiteral(R"(["id",12,"name","Ann"])"));
    }

    void successWithoutDataIsNull()
    {
        service->answerCommand("x.y", FakeReply::json({{"returncode", "success"}}));
        // The answer has a return code but no data member; that is a success with a null value,
        // not an error.
        const auto outcome = run("x.y");
        QVERIFY(!outcome->error);
        QVERIFY(outcome->value->is_null());
    }

    void failures_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("message"); // %URL% stands for the request address

        QTest::newRow("status") << FakeReply::text("broken", 500)
                                << "Command \"x.y\" returned with status 500\n\targs: \"q\"";
        // toMap wraps a bare array under "success", so the answer has no returncode and counts as
        // unsuccessful although the HTTP status was fine.
        QTest::newRow("array answer")
            << FakeReply::json(Json::array({1, 2}))
            << "Cmd \"x.y\" returned unsuccesfully\nurl: %URL%\nargs: \"q\"{success: [1, 2]}";
        QTest::newRow("other returncode")
            << FakeReply::apiFailure("failed")
            << "Cmd \"x.y\" returned unsuccesfully\nurl: %URL%\nargs: \"q\"{returncode: failed}";
        // This return code has a message of its own, without the address and the arguments.
        QTest::newRow("parse failed")
            << FakeReply::apiFailure("parse_failed") << "Cmd \"x.y\" return parse failed";
        QTest::newRow("unreadable") << FakeReply::text("<html>") << "Parse Error from body";
    }

    void failures()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, message);
        service->answerCommand("x.y", reply);
        const auto outcome = run("x.y", QStringLiteral("\"q\""));
        QVERIFY(outcome->error);
        // The placeholder can be filled only now, because the address contains the stamp of the
        // request just made.
        QCOMPARE(outcome->errorText(), message.replace("%URL%", address(service->lastRequest())));
    }

    void unreadableAnswerCarriesItsDetails()
    {
        service->answerCommand("x.y", FakeReply::text("<html>"));
        session->currentToken = "secret";
        const auto outcome = run("x.y", QStringLiteral("\"q\""));
        const auto error = outcome->errorAs<CorvaneParseException>();
        QVERIFY(error);
        // The request did carry the token, but the address kept in the error must not, so it is
        // removed from the expected text.
        const QString url = address(service->lastRequest()).remove("&token=secret");
        QCOMPARE(fromStd(error->map().dump()),
                 QStringLiteral("{\"msg\":\"Parse Error from body\",\"url\":\"%1\","
                                "\"args\":\"\\\"q\\\"\",\"returned_body\":\"<html>\"}")
                     .arg(url));
    }

    void requiresLogin_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("with token") << true;
        QTest::newRow("without token") << false;
    }

    void requiresLogin()
    {
        QFETCH(bool, signedIn);
        if (signedIn)
            session->currentToken = "secret";
        // The return code is a map here instead of a text; the error identifier inside it is what
        // marks the session as rejected.
        service->answerCommand(
            "x.y", FakeReply::apiFailure({{"errobj", {{"errorid", "Requires-login"}}}}));
        const auto outcome = run("x.y");
        // The session is signed out once, and only if a token was sent: without one there is
        // nothing to give up, and the call fails like any other unsuccessful command.
        QCOMPARE(session->signOuts, signedIn ? 1 : 0);
        const QString url = address(service->lastRequest()).remove("&token=secret");
        const QString tail =
            "\nurl: " + url + "\nargs: {returncode: {errobj: {errorid: Requires-login}}}";
        QCOMPARE(outcome->errorText(), signedIn ? "Cmd \"x.y\", token is invalid" + tail
                                                : "Cmd \"x.y\" returned unsuccesfully" + tail);
        QVERIFY(!outcome->errorText().contains("secret"));
    }

    void answerAfterSessionChangeIsOrphaned()
    {
        session->currentToken = "one";
        service->answerCommand("x.y", FakeReply::apiSuccess(1).delayed(100));
        auto outcome = startTask(transport->send("x.y"));
        // The request must have left with token "one" before the token changes. The delay of 100
        // ms keeps the answer back long enough for the change to come in between.
        QVERIFY(service->waitForRequests(1));
        session->currentToken = "two";
        QTRY_VERIFY(outcome->done);
        // The answer itself was a success; it is dropped because it belongs to a session that is
        // no longer the current one.
        QCOMPARE(outcome->errorText(), QStringLiteral("Orphened session call"));
    }

    void networkFailureHidesTheQuery()
    {
        session->currentToken = "secret";
        // The connection ends without an HTTP answer, so the error comes from the network layer,
        // whose own text may quote the full address.
        service->answerCommand("x.y", FakeReply::cutBeforeAnswer());
        const auto outcome = run("x.y", QStringLiteral("\"password\""));
        QVERIFY(outcome->errorAs<CorvaneNetworkException>());
        QVERIFY(!outcome->errorText().isEmpty());
        // Both the token and the arguments travel in the query, so neither may show up in the
        // message, which still has to say something.
        QVERIFY2(!outcome->errorText().contains("secret") &&
                     !outcome->errorText().contains("password"),
                 qPrintable(outcome->errorText()));
    }

    void holdDelaysTheAnswer()
    {
        service->answerCommand("x.slow", FakeReply::apiSuccess(1));
        service->answerCommand("x.other", FakeReply::apiSuccess(2));
        // copyWith starts from the entry the transport already has, so only the hold changes and
        // the key stays.
        transport->setCommandInfo("x.slow", transport->getCommandInfo("x.slow").copyWith(1500ms));
        QCOMPARE(transport->getCommandInfo("x.slow").key, QStringLiteral("x.slow"));
        // The waits are recorded, not slept: each is what is left of the hold after the answer.
        QList<std::chrono::microseconds> waits;
        // The replacement wait notes the time left and returns at once, so a hold of 1.5 seconds
        // costs the test nothing.
        transport->setHoldWait([&waits](std::chrono::microseconds left) -> QCoro::Task<> {
            waits << left;
            co_return;
        });
        // The time left must be above zero and at most the hold, since the time the answer took is
        // subtracted. An exact number would depend on the machine.
        const auto heldFor = [](std::chrono::microseconds left, std::chrono::microseconds hold) {
            return left > std::chrono::microseconds::zero() && left <= hold;
        };

        run("x.slow");
        QCOMPARE(waits.size(), 1);
        QVERIFY(heldFor(waits[0], 1500ms));

        // No hold applies to this command yet, so the wait must not be called at all and the count
        // stays at 1.
        run("x.other");
        QCOMPARE(waits.size(), 1);

        // The default entry holds every command without a hold of its own.
        QCOMPARE(transport->getCommandInfo(QString()).key, QStringLiteral("Default"));
        // An empty name addresses the default entry, whose key reads "Default".
        transport->setCommandInfo(QString(), transport->getCommandInfo(QString()).copyWith(300ms));
        run("x.other");
        QCOMPARE(waits.size(), 2);
        QVERIFY(heldFor(waits[1], 300ms));

        // The transport's own wait lasts at least the hold, measured from the request's start.
        transport->setHoldWait({});
        transport->setCommandInfo(QString(), transport->getCommandInfo(QString()).copyWith(60ms));
        QElapsedTimer clock;
        // The clock starts before the request does, so the elapsed time cannot fall short of a
        // hold that is measured from the request's start.
        clock.start();
        run("x.other");
        QVERIFY(clock.elapsed() >= 60);
    }

    // The command settings list the names in order of first use, the default entry first, and
    // say when a name joins or a hold changes; "Off" stores the entry without a hold.
    void commandSettingsKeepTheOrderOfFirstUse()
    {
        service->answerCommand("b.second", FakeReply::apiSuccess(1));
        service->answerCommand("a.first", FakeReply::apiSuccess(2));
        QSignalSpy changes(transport.get(), &CorvaneTransport::commandInfosChanged);
        // The default entry is listed from the beginning, under the empty name.
        QCOMPARE(transport->commandNames(), QStringList{QString()});

        run("b.second");
        run("a.first");
        // A second use neither moves the name nor signals again, which is why three runs give only
        // two changes.
        run("b.second");
        QCOMPARE(transport->commandNames(),
                 (QStringList{QString(), QStringLiteral("b.second"), QStringLiteral("a.first")}));
        QCOMPARE(changes.size(), 2);

        transport->setCommandInfo("a.first", transport->getCommandInfo("a.first").copyWith(5s));
        QCOMPARE(changes.size(), 3);
        // Setting the hold it already has changes nothing, so no signal follows and the count
        // stays at 3.
        transport->setCommandInfo("a.first", transport->getCommandInfo("a.first").copyWith(5s));
        QCOMPARE(changes.size(), 3);
        // Clearing the hold is a change and signals, but the entry stays in the list: still three
        // names.
        transport->setCommandInfo("a.first", CorvaneCommandInfo{"a.first", std::nullopt});
        QCOMPARE(transport->getCommandInfo("a.first").delay, std::nullopt);
        QCOMPARE(changes.size(), 4);
        QCOMPARE(transport->commandNames().size(), 3);
    }

    void getStringCarriesTheCookie()
    {
        // The cookie's name is made from the host's first label, and the double listens on a local
        // address, so a named host is set.
        ServiceConfig::setHost("www.corvane.example.com");
        session->currentToken = "t0k";
        service->answerPath("/clientdb/7.js", FakeReply::text("var x = 1;"));
        const auto outcome = startTask(transport->getString("/clientdb/7.js"));
        QTRY_VERIFY(outcome->done);
        QCOMPARE(*outcome->value, QStringLiteral("var x = 1;"));
        QCOMPARE(service->lastRequest().header("Cookie"), QByteArray("vwwwforever=token=t0k"));
    }

    // A long download is decoded on a worker, never where the answer arrives: held there, the
    // text has not come; let go, it is the text sent, or nothing when the transport went
    // meanwhile.
    void longDownloadDecodedOnAWorker_data()
    {
        QTest::addColumn<bool>("transportGoes");
        QTest::newRow("the text") << false;
        QTest::newRow("the transport gone meanwhile") << true;
    }
    void longDownloadDecodedOnAWorker()
    {
        QFETCH(bool, transportGoes);
        // One piece is 28 UTF-16 units long, so the text reaches about 28/16, or 1.75 times, the
        // length from which decoding moves to a worker. Its characters take one to four bytes in
        // UTF-8, which makes a wrong decoding visible.
        const QString text = QStringLiteral("r.push({\"n\": \"caf\u00e9 \u20ac \U0001F600\"});\n")
                                 .repeated(CorvaneTransport::offThreadAnswerChars / 16);
        service->answerPath("/clientdb/8.js", FakeReply::text(text.toUtf8()));
        PoolGate gate;
        // Closed before the download starts, so that no pool thread can decode the text until the
        // test opens the gate.
        gate.close();
        const auto outcome = startTask(transport->getString("/clientdb/8.js"));
        QTRY_COMPARE(service->requestCount(), 1);
        // Time for the answer to arrive and be decoded, were it decoded here.
        QTest::qWait(200);
        QVERIFY(!outcome->done);
        if (transportGoes)
            transport.reset();
        gate.open();
        QTRY_VERIFY(outcome->done);
        if (transportGoes) {
            // The waiting task must still finish, with an error, instead of hanging or touching
            // the destroyed transport. There is no value to compare in this case.
            QVERIFY(outcome->errorAs<CorvaneException>());
            return;
        }
        QVERIFY(!outcome->error);
        QCOMPARE(*outcome->value, text);
    }

    void getStringRefusesOtherHosts_data()
    {
        QTest::addColumn<QString>("path");
        // Each of these would lead away from the service's host if joined to its address: the
        // slashes start a new host, the @ turns what precedes it into user info, and a full
        // address replaces everything.
        QTest::newRow("protocol-relative") << "//evil.example.org/x";
        QTest::newRow("user info") << "@evil.example.org/x";
        QTest::newRow("full address") << "https://evil.example.org/x";
    }

    void getStringRefusesOtherHosts()
    {
        QFETCH(QString, path);
        session->currentToken = "t0k";
        const auto outcome = startTask(transport->getString(path));
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->error);
        // The refusal comes before anything is sent, so the service double sees no request either.
        QCOMPARE(service->requestCount(), 0);
    }

    void cookieClientFollowsTheToken()
    {
        ServiceConfig::setHost("www.corvane.example.com");
        session->currentToken = "one";
        CookieClient *client = transport->cookieClient();
        // While the token stays the same the same client is handed out again, not a new one for
        // each call.
        QCOMPARE(transport->cookieClient(), client);

        service->answerPath("/upload", FakeReply::json({{"ok", true}}));
        QNetworkRequest upload = client->request("/upload");
        upload.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain"));
        QCOMPARE(await(client->post(upload, QByteArray("x"))).status, 200);
        QCOMPARE(service->lastRequest().header("Cookie"), QByteArray("vwwwforever=token=one"));
        QVERIFY(!service->lastRequest().header("user-agent").isEmpty());

        session->currentToken = "two";
        CookieClient *next = transport->cookieClient();
        // Callers should ask for the client again after the token changes instead of keeping the
        // pointer, since the token is tied to the client they were given.
        QCOMPARE(next->token(), std::optional<QString>("two"));
    }

    void cookieClientReceiveTimeout()
    {
        session->currentToken = "one";
        CookieClient *client = transport->cookieClient();
        // The connect time-out is far away: only the receive time-out can end this request.
        client->setTimeouts(std::chrono::hours(1), 200ms);
        // The connection is accepted but no answer ever comes, so the request ends after about 200
        // ms with the reason timedOut.
        service->answerPath("/slow", FakeReply::neverAnswer());
        const auto outcome = startTask(client->get(client->request("/slow")));
        QTRY_VERIFY(outcome->done);
        const auto error = outcome->errorAs<HttpNoAnswerError>();
        QVERIFY(error);
        QCOMPARE(error->reason(), HttpNoAnswerError::Reason::timedOut);
    }
};

CORVANE_TEST_GUILESS_MAIN(TestCorvaneSend)
#include "tst_corvane_send.moc"
