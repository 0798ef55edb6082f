// The command gateway against the service double: batching and its timer, answers matched by
// position, every failure of a batch, and the session rules.

#include "utils/corvane/gateway_rig.h"

#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/not_taken_reason.h"
#include "utils/corvane/thrumlet.h"

#include "test_registry.h"
#include <QTest>

#include <algorithm>

using namespace std::chrono_literals;

// The gateway, transport, session and service double used here come from GatewayRig. A case
// scripts replies on the double, queues commands, and polls their outcomes with the QTRY macros,
// which keep the event loop running so that timers and replies are handled.
class TestThrumlet : public GatewayRig
{
    Q_OBJECT

    std::shared_ptr<TaskOutcome<Json>> queue(const QString &command, CorvaneArgs args = {},
                                             std::chrono::milliseconds delay = 10ms)
    {
        // Starts the command without waiting for it and hands back an outcome that later shows
        // done, value or error. With the default 10 ms, commands queued right after one another
        // fall into the same batch.
        return startTask(gateway->thrumlet(command, std::move(args), delay));
    }

    // A whole gateway reply written by the test.
    void answerBatchWith(const QByteArray &xml)
    {
        // Replaces the reply to the batch as a whole, so a test can write positions and gaps that
        // per-command answers would not produce.
        service->answerGatewayBatch(FakeReply::text(xml, 200, "text/xml"));
    }

private Q_SLOTS:
    // Each case and each data row gets a new gateway with this token, which the checks on posted
    // tokens and on error texts rely on.
    void init() { startGateway("t0k"); }

    void cleanup() { stopGateway(); }

    void commandsWithinTheDelayShareOnePost()
    {
        service->answerGateway("a.one", GatewayAnswer::success(1));
        // The reply holds the characters \x41, an escape that standard JSON does not have. The
        // gateway must still read it, as "A".
        service->answerGateway("a.two", GatewayAnswer::raw("{\"x\":\"\\x41\"}"));
        service->answerGateway("a.three", GatewayAnswer::json(Json::array({3})));
        const auto one = queue("a.one", Json{{"id", 1}});
        const auto two = queue("a.two", QStringLiteral("\"raw\""));
        const auto three = queue("a.three");
        QTRY_VERIFY(one->done && two->done && three->done);

        const auto batches = service->gatewayBatches();
        QCOMPARE(batches.size(), 1);
        QCOMPARE(batches[0].token(), QStringLiteral("t0k"));
        QCOMPARE(batches[0].commandNames(), QStringList({"a.one", "a.two", "a.three"}));
        // Positions count from 0 in the order of queueing; they are what ties an answer to its
        // command.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(batches[0].commands[i].position, i);
        // The spaces matter: the map {"id":1} is written without braces or colon. The text
        // argument of the second command goes out exactly as given.
        QCOMPARE(batches[0].commands[0].argsText, QStringLiteral("  \"id\" 1  "));
        QCOMPARE(batches[0].commands[1].argsText, QStringLiteral("\"raw\""));
        QCOMPARE(service->lastRequest().method, QByteArray("POST"));
        // The token is read from the batch itself; no Cookie header may be sent along.
        QVERIFY(service->lastRequest().header("Cookie").isNull());

        QCOMPARE(fromStd(one->value->dump()), QStringLiteral(R"({"success":1})"));
        QCOMPARE(fromStd(two->value->dump()), QStringLiteral(R"({"x":"A"})"));
        // A list comes back as the value of "success", so the caller gets a map here too.
        QCOMPARE(fromStd(three->value->dump()), QStringLiteral(R"({"success":[3]})"));
    }

    void shorterDelayPullsThePendingBatchForward()
    {
        service->answerGateway("a.one", GatewayAnswer::success(1));
        // The QTRY macros give up after 5 seconds by default, far less than this delay, so the
        // case can pass only if the second command brings the first one's sending forward.
        const auto slow = queue("a.one", {}, 20000ms);
        const auto now = queue("a.one", {}, 0ms);
        QTRY_VERIFY(slow->done && now->done);
        QCOMPARE(service->gatewayBatches().size(), 1);
        QCOMPARE(service->gatewayBatches()[0].commands.size(), 2);
    }

    void laterDueCommandJoinsThePendingBatch()
    {
        service->answerGateway("a.one", GatewayAnswer::success(1));
        const auto first = queue("a.one", {}, 50ms);
        QVERIFY(gateway->isWaiting());
        // The batch is already waiting with 50 ms to go. The command that asks for 100 ms must
        // ride along rather than cause a second post.
        const auto second = queue("a.one", {}, 100ms);
        QTRY_VERIFY(first->done && second->done);
        QCOMPARE(service->gatewayBatches().size(), 1);
    }

    void answersMatchedByPosition()
    {
        const auto zero = queue("a.zero");
        const auto one = queue("a.one");
        const auto two = queue("a.two");
        // The reply can be scripted this late because the batch is still waiting out its delay. Id
        // 7 matches none of the three commands and is ignored, 1 and 0 arrive in reverse order,
        // the second 0 must not replace the first, and id 2 is missing.
        answerBatchWith("<group>"
                        "<cmd id=\"7\"><![CDATA[{\"success\":7}]]></cmd>"
                        "<cmd id=\"1\"><![CDATA[{\"success\":\"one\"}]]></cmd>"
                        "<cmd id=\"0\"><![CDATA[{\"success\":\"zero\"}]]></cmd>"
                        "<cmd id=\"0\"><![CDATA[{\"success\":\"again\"}]]></cmd>"
                        "</group>");
        QTRY_VERIFY(zero->done && one->done && two->done);
        QCOMPARE(fromStd(zero->value->dump()), QStringLiteral(R"({"success":"zero"})"));
        QCOMPARE(fromStd(one->value->dump()), QStringLiteral(R"({"success":"one"})"));
        // Left out of the answer: it fails rather than waits.
        QVERIFY(two->error);
        QVERIFY(!two->errorText().isEmpty());
    }

    void commandErrors()
    {
        // Four ways for a single command to fail inside a batch that was itself answered: with
        // details, without details, with details that can't be decoded, and with no data at all.
        service->answerGateway("e.map", GatewayAnswer::error("Bad-thing", {{"why", "x"}}));
        service->answerGateway("e.none", GatewayAnswer::errorRaw("Bad-thing", std::nullopt));
        service->answerGateway("e.junk", GatewayAnswer::errorRaw("Odd", QByteArray("{nope")));
        service->answerGateway("e.empty", GatewayAnswer::noData());
        const auto map = queue("e.map");
        const auto none = queue("e.none");
        const auto junk = queue("e.junk");
        const auto empty = queue("e.empty");
        QTRY_VERIFY(map->done && none->done && junk->done && empty->done);

        auto error = map->errorAs<CorvaneGatewayException>();
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("Returned error Bad-thing"));
        QCOMPARE(fromStd(error->detail().dump()), QStringLiteral(R"({"why":"x"})"));

        error = none->errorAs<CorvaneGatewayException>();
        // Missing details become an empty map, unlike the no-data case below, whose detail is
        // null.
        QCOMPARE(fromStd(error->detail().dump()), QStringLiteral("{}"));

        QCOMPARE(junk->errorText(), QStringLiteral("Returned error Odd & could not decode error"));
        // Details that can't be decoded are kept as a string, and the message says that decoding
        // failed.
        QVERIFY(junk->errorAs<CorvaneGatewayException>()->detail().is_string());

        error = empty->errorAs<CorvaneGatewayException>();
        QCOMPARE(error->message(), QStringLiteral("No Data return for command"));
        QVERIFY(error->detail().is_null());
        // Ordinary errors leave the session alone; the next test covers the one that ends it.
        QCOMPARE(session->signOuts, 0);
    }

    // "Requires-login" ends the session the same way whichever path read the answer: the client
    // signs out once, and the refused commands fail only after that. An answer to a session
    // that was replaced meanwhile ends nothing.
    void requiresLoginSignsOutOnEveryPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("replaced"); // a new sign-in before the answer came
        QTest::addColumn<QString>("failure");
        const QString single = "Cmd \"x.y\", token is invalid";
        const QString gateway = "Returned error Requires-login";
        QTest::newRow("single command") << "single" << false << single;
        QTest::newRow("gateway batch") << "gateway" << false << gateway;
        // Although the command is queued on the gateway, it is sent as a single command in this
        // mode and so fails with the single command's message.
        QTest::newRow("gateway one at a time") << "oneAtATime" << false << single;
        // For a replaced session the single path reports the call as orphaned, while the gateway
        // path keeps the text of the error it was given.
        QTest::newRow("single command, replaced session")
            << "single" << true << "Orphened session call";
        QTest::newRow("gateway batch, replaced session") << "gateway" << true << gateway;
    }

    void requiresLoginSignsOutOnEveryPath()
    {
        QFETCH(QString, path);
        QFETCH(bool, replaced);
        QFETCH(QString, failure);
        // Storing the running version under this key switches the gateway to sending its commands
        // one at a time.
        TestSettings oneAtATime([](PreferenceStore &store) {
            store.setString("cNoThrumlad", TestSettings::runningVersion);
        });
        if (path == "oneAtATime")
            transport->setSettings(oneAtATime.settings.get());
        const Json refused{{"errobj", {{"errorid", "Requires-login"}}}};
        // The 50 ms delay leaves time to swap the token after the request has gone out and before
        // its answer arrives.
        service->answerCommand("x.y", FakeReply::apiFailure(refused).delayed(50));
        service->answerGateway("x.y", GatewayAnswer::error("Requires-login").delayed(50));
        // Keeps the sign-out open until the test completes it, so the order of sign-out and
        // command failure can be observed.
        session->signOutHold = std::make_shared<Completer<void>>();

        std::vector<std::shared_ptr<TaskOutcome<Json>>> commands;
        if (path == "single")
            commands.push_back(startTask(transport->send("x.y")));
        else
            commands.push_back(queue("x.y"));
        // Two refused commands of one batch sign out once.
        if (path == "gateway")
            commands.push_back(queue("x.y"));
        // The request must have left under the old token first; swapping earlier would test a
        // command that never went out.
        QVERIFY(service->waitForRequests(1));
        if (replaced)
            session->currentToken = "n3w";

        const auto allDone = [&] {
            return std::all_of(commands.begin(), commands.end(),
                               [](const auto &command) { return command->done; });
        };
        if (!replaced) {
            QTRY_COMPARE(session->signOuts, 1);
            // The sign-out has begun but is held. A command that failed without waiting for it
            // would be done within these 50 ms.
            QTest::qWait(50);
            QVERIFY2(!std::any_of(commands.begin(), commands.end(),
                                  [](const auto &command) { return command->done; }),
                     "a refused command failed before the sign-out ended");
            session->signOutHold->complete();
        }
        QTRY_VERIFY(allDone());
        QCOMPARE(session->signOuts, replaced ? 0 : 1);
        // A finished sign-out leaves no token, whereas a new session's token must survive the late
        // answer to the old one.
        QCOMPARE(session->currentToken, replaced ? std::optional<QString>("n3w") : std::nullopt);
        for (const auto &command : commands)
            QVERIFY2(command->errorText().startsWith(failure), qPrintable(command->errorText()));
        // The transport holds a plain pointer into a local object, so the rig's settings go back
        // before that object is destroyed.
        transport->setSettings(prefs->settings.get());
    }

    void wholeBatchFailures_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("message"); // empty: any clear message
        // What the person is told of a change lost so: the service said no, or never answered.
        QTest::addColumn<NotTakenReason>("reason");
        // An answer that arrived, even an unusable one, counts as refused; a connection cut before
        // any answer counts as unreachable.
        QTest::newRow("status 500")
            << FakeReply::text("oops", 500) << "statucCode returned 500" << NotTakenReason::refused;
        QTest::newRow("not xml") << FakeReply::text("<html><body>busy") << ""
                                 << NotTakenReason::refused;
        QTest::newRow("connection cut")
            << FakeReply::cutBeforeAnswer() << "" << NotTakenReason::unreachable;
    }

    void wholeBatchFailures()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, message);
        QFETCH(NotTakenReason, reason);
        service->answerGatewayBatch(reply);
        const auto one = queue("a.one");
        const auto two = queue("a.two");
        QTRY_VERIFY(one->done && two->done);
        // One bad reply fails both commands of the batch, with the same kind of reason for each.
        for (const auto &outcome : {one, two}) {
            QVERIFY(outcome->errorAs<CorvaneException>());
            QCOMPARE(NotTakenReasons::of(outcome->error), reason);
            if (!message.isEmpty())
                QCOMPARE(outcome->errorText(), message);
            else
                QVERIFY(!outcome->errorText().isEmpty());
            // The message may be shown or logged, so it must not contain the session's token.
            QVERIFY(!outcome->errorText().contains("t0k"));
        }
        // The loop goes on with later commands.
        service->clearScripts();
        // With the failing reply cleared, a normal answer shows that the gateway still sends after
        // a lost batch.
        service->answerGateway("a.one", GatewayAnswer::success(1));
        const auto later = queue("a.one");
        QTRY_VERIFY(later->done);
        QVERIFY(!later->error);
    }

    void noTokenFailsAtOnce_data()
    {
        QTest::addColumn<int>("delay");
        QTest::newRow("default delay") << 10;
        QTest::newRow("delay 0") << 0;
    }

    void noTokenFailsAtOnce()
    {
        QFETCH(int, delay);
        // The token is gone before the command is queued, so the command must fail without
        // entering the queue.
        session->currentToken.reset();
        const auto outcome = queue("a.one", {}, std::chrono::milliseconds(delay));
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->errorText(), QStringLiteral("Must have a valid token to proceed"));
        QCOMPARE(gateway->queued(), 0);
        // Longer than both delays under test, so a batch that had been scheduled anyway would have
        // been posted by now.
        QTest::qWait(30);
        QCOMPARE(service->requestCount(), 0);
    }

    void commandNeverGoesOutUnderAnotherToken()
    {
        service->answerGateway("a.one", GatewayAnswer::success(1));
        const auto old = queue("a.one", {}, 30ms);
        // The first command was queued under "t0k" and is still waiting. It must fail rather than
        // be posted as "other", so the single batch holds just the second command.
        session->currentToken = "other";
        const auto fresh = queue("a.one", {}, 30ms);
        QTRY_VERIFY(old->done && fresh->done);
        QVERIFY(old->error);
        QVERIFY(!fresh->error);
        QCOMPARE(service->gatewayBatches().size(), 1);
        QCOMPARE(service->gatewayBatches()[0].token(), QStringLiteral("other"));
        QCOMPARE(service->gatewayBatches()[0].commands.size(), 1);
    }

    void slowBatchDoesNotHoldBackTheNext()
    {
        // The loop waits this long for an answer before it sends the next batch.
        stopGateway();
        // The rig already started a gateway with its usual timing, so that one is stopped first
        // and replaced by one with a short wait.
        startGateway("t0k", Thrumlet::Timing{50ms});
        service->answerGateway("a.slow", GatewayAnswer::success(1).delayed(1000));
        service->answerGateway("a.fast", GatewayAnswer::success(2));
        const auto slow = queue("a.slow");
        // Makes sure the slow batch has left; otherwise the fast command could join it and there
        // would be one post instead of two.
        QVERIFY(service->waitForRequests(1));
        const auto fast = queue("a.fast");
        QTRY_VERIFY(fast->done);
        QVERIFY(!fast->error);
        QVERIFY(!slow->done); // the second batch went out after the wait, before the first answer
        // The slow answer was overtaken but not dropped: it still reaches its own command. The
        // longer limit allows for the 1000 ms delay on a busy machine.
        QTRY_VERIFY_WITH_TIMEOUT(slow->done, 10000);
        QCOMPARE(fromStd(slow->value->dump()), QStringLiteral(R"({"success":1})"));
        QCOMPARE(service->gatewayBatches().size(), 2);
    }

    void oneAtATimeModeSendsSingleCommands()
    {
        TestSettings oneAtATime([](PreferenceStore &store) {
            store.setString("cNoThrumlad", TestSettings::runningVersion);
        });
        transport->setSettings(oneAtATime.settings.get());
        // The single-command route is scripted here, not the gateway one, because the queued
        // commands are expected there.
        service->answerCommand("a.map", FakeReply::apiSuccess({{"items", 2}}));
        service->answerCommand("a.list", FakeReply::apiSuccess(Json::array({1})));
        const auto map = queue("a.map", Json{{"id", 1}});
        const auto list = queue("a.list");
        QTRY_VERIFY(map->done && list->done);
        // The gateway's shape: a map as it is, any other value under "success".
        QCOMPARE(fromStd(map->value->dump()), QStringLiteral(R"({"items":2})"));
        QCOMPARE(fromStd(list->value->dump()), QStringLiteral(R"({"success":[1]})"));
        // Two commands make two requests and no batch, even though they were queued together.
        QCOMPARE(service->requestsTo("/api").size(), 2);
        QVERIFY(service->gatewayBatches().isEmpty());
        transport->setSettings(prefs->settings.get());
    }

    void tokenIsQuotedInTheHeader()
    {
        // A quotation mark inside the token would end a quoted value early if it were not escaped;
        // the double must read back the same three characters.
        session->currentToken = "a\"b";
        service->answerGateway("a.one", GatewayAnswer::success(1));
        const auto outcome = queue("a.one");
        QTRY_VERIFY(outcome->done);
        QCOMPARE(service->gatewayBatches()[0].token(), QStringLiteral("a\"b"));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestThrumlet)
#include "tst_thrumlet.moc"
