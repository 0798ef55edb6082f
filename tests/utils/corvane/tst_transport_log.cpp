// What single commands and gateway batches write to the diagnostic log, what never reaches it
// (token, sign-in credentials), and cached objects stored in and read from `db_items`.

#include "support/process_state.h"
#include "utils/corvane/gateway_rig.h"

#include "database/database.h"
#include "database/log_row.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/item.h"
#include "utils/corvane/thrumlet.h"
#include "utils/extensions/json_reader.h"
#include "utils/platform/file_path.h"

#include "test_registry.h"
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// Sends commands through the transport and the gateway of GatewayRig to a scripted service, then
// reads the rows this left in the Database and compares them with what was sent and answered. Each
// test notes the newest row id before its gateway starts, and later queries ask only for rows
// after it. The switches in prefs decide whether calls and answers are logged, so a test sets them
// before it sends. Stored is a bare Item that returns the Json it was given, used to save one
// record and load it again.
class Stored : public Item
{
public:
    Stored(const QString &id, Json data) : Item(QStringLiteral("persona"), id), m_data(data) {}
    Json rawData() const override { return m_data; }

private:
    Json m_data;
};

} // namespace

// A row may reach the log later than the caller gets its answer, so the tests wait for the
// expected number of rows with QTRY_COMPARE before they look into them.
class TestTransportLog : public GatewayRig
{
    Q_OBJECT

    QTemporaryDir dir;
    // Greatest row id in the log when the current test began; init() sets it anew, which keeps the
    // rows of earlier tests out of the counts.
    qint64 mark = 0;

    // Rows of a type written since the test began, in the order they were written (the log
    // keeps times in whole seconds, so its own order leaves rows of one second unsorted).
    std::vector<LogRow> rows(const QString &type)
    {
        LogQuery query;
        query.type = type;
        query.after = mark;
        std::vector<LogRow> found = await(Database::instance().getLogEntries(query));
        std::sort(found.begin(), found.end(),
                  [](const LogRow &a, const LogRow &b) { return a.id < b.id; });
        return found;
    }

    // Takes the greatest id over all types instead of trusting the order of the rows. An empty log
    // gives 0.
    qint64 lastId()
    {
        LogQuery query;
        qint64 last = 0;
        for (const LogRow &row : await(Database::instance().getLogEntries(query)))
            last = std::max(last, row.id);
        return last;
    }

    // Hands back the outcome instead of throwing, so a test can send a command that is meant to
    // fail and go on.
    std::shared_ptr<TaskOutcome<Json>> send(const QString &command, CorvaneArgs args = {})
    {
        auto outcome = startTask(transport->send(command, std::move(args)));
        // QTRY_VERIFY leaves its function with a bare return when it times out, which a function
        // with a return value does not allow. The lambda takes that return, so after a timeout the
        // caller still gets the outcome, not yet done.
        [&] { QTRY_VERIFY(outcome->done); }();
        return outcome;
    }

    // Everything the log holds since the test began, as one text.
    QString allRowsText()
    {
        // No type is set and whole rows are written out, so a search for a secret covers the error
        // column and every kind of row, not just "corvane_send".
        LogQuery query;
        query.after = mark;
        QString text;
        for (const auto &row : await(Database::instance().getLogEntries(query)))
            text += fromStd(row.toJson().dump()) + '\n';
        return text;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Set before the Database is first asked for, so that the folders it looks up lead to the
        // temporary directory.
        FilePath::setFolderQuery([this](FilePath::Folder) { return dir.path(); });
        Database::instance();
    }

    void init()
    {
        // Read before the gateway starts, so a row written during the start already belongs to
        // this test.
        mark = lastId();
        startGateway("s3cr3t-token");
    }

    void cleanup()
    {
        stopGateway();
        ProcessState::reset();
    }

    void loggingOffWritesOnlyParseErrors()
    {
        // Two of the three bodies are not JSON, but only the one with status 200 is reported as a
        // parse error; the 500 answer leaves no row while logging is off. The length 12 is that of
        // "<html>broken".
        service->answerCommand("x.ok", FakeReply::apiSuccess(1));
        service->answerCommand("x.bad", FakeReply::text("<html>broken", 200));
        service->answerCommand("x.fail", FakeReply::text("down", 500));
        send("x.ok");
        send("x.bad");
        send("x.fail");
        QTRY_COMPARE(rows("parse_error").size(), size_t(1));
        QCOMPARE(rows("parse_error")[0].data, Json({{"str", "<html>broken"}, {"length", 12}}));
        QVERIFY(rows("parse_error")[0].error);
        QVERIFY(rows("corvane_send").empty());
    }

    void callRows_data()
    {
        QTest::addColumn<bool>("results");
        QTest::newRow("calls only") << false;
        QTest::newRow("with results") << true;
    }

    void callRows()
    {
        QFETCH(bool, results);
        // Just one of the two switches is on in each run, which shows that logging results is
        // enough to get the row of the call as well.
        prefs->settings->setLogSiteCalls(!results);
        prefs->settings->setLogSiteResults(results);
        service->answerCommand("x.ok", FakeReply::apiSuccess({{"n", 1}}));
        service->answerCommand("x.fail", FakeReply::text("down", 500));
        // Rows keep whole seconds: a call at 5.7 s may be stored as 5 s, which is before the call.
        // Going back one second makes the later comparison hold.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        send("x.ok", QStringLiteral("\"a\""));
        send("x.fail");
        QTRY_COMPARE(rows("corvane_send").size(), size_t(2));
        const auto found = rows("corvane_send");

        const Json &ok = found[0].data;
        // Only the end of the address is compared, as the host differs between runs. The quotes of
        // the argument are percent-encoded, and "_ver_" joins the transport's start time with a
        // counter that is 0 for this first command.
        QVERIFY(QString::fromStdString(ok["url"].get<std::string>())
                    .endsWith("/api?response-format=JSON&func=x.ok&args=%22a%22&_ver_=" +
                              QString::number(transport->startMillis()) + "-0"));
        QVERIFY(ok.contains("took") && ok["took"].is_string());
        QCOMPARE(ok["statusCode"].get<int>(), 200);
        QCOMPARE(ok.contains("body"), results);
        if (results)
            QCOMPARE(ok["body"], Json({{"returncode", "success"}, {"data", Json{{"n", 1}}}}));
        QVERIFY(!found[0].error);
        // The value is the size of the answer's body, and it is there even when the body itself is
        // not logged.
        QCOMPARE(found[0].value,
                 std::optional<qint64>(qint64(FakeReply::apiSuccess({{"n", 1}}).body.size())));
        QVERIFY(found[0].ts >= before);

        // A failed call puts its body into the row's error, as JSON text with the length, and not
        // into the data. This is the same with either switch.
        QCOMPARE(found[1].data["statusCode"].get<int>(), 500);
        QVERIFY(!found[1].data.contains("body"));
        QCOMPARE(Json::parse(found[1].error->toStdString()),
                 Json({{"body", "down"}, {"length", 4}}));

        QVERIFY(!allRowsText().contains("s3cr3t"));
    }

    void signInLeavesNoCredentials()
    {
        // The setting that logs whole answers is used on purpose, since the token comes back in
        // the answer and not only the password goes out.
        prefs->settings->setLogSiteResults(true);
        service->answerCommand("login.normal",
                               FakeReply::apiSuccess({{"token", "new-secret-token"}}));
        send("login.normal", Json{{"loginname", "ann@example.com"},
                                  {"password", "pa55word"},
                                  {"rememberme", true},
                                  {"token", nullptr}});
        // The answer repeats the password and cannot be parsed, so an error message that quoted
        // the body would show it to the caller too.
        service->answerCommand("login.normal", FakeReply::text("<not json pa55word>"));
        const auto failed = send("login.normal", Json{{"password", "pa55word"}});
        QVERIFY(!failed->errorText().contains("pa55word"));
        // A cut-off answer: the decoder's message would quote the token it stopped in.
        service->answerCommand(
            "login.normal",
            FakeReply::text("{\"returncode\":\"success\",\"data\":{\"token\":\"new-secret-token"));
        send("login.normal", Json{{"password", "pa55word"}});
        // Both broken answers must have left their parse error and all three calls their row
        // before the text is searched; with rows still to come the search would pass without
        // having seen them.
        QTRY_COMPARE(rows("parse_error").size(), size_t(2));
        QTRY_COMPARE(rows("corvane_send").size(), size_t(3));
        // For a sign-in the row keeps the name of the command but leaves "args" empty, unlike the
        // address logged for "x.ok".
        const QString url = fromStd(rows("corvane_send")[0].data["url"].get<std::string>());
        QVERIFY(url.contains("func=login.normal&args=&_ver_="));
        const QString text = allRowsText();
        QVERIFY2(!text.contains("pa55word") && !text.contains("ann@example.com") &&
                     !text.contains("new-secret-token") && !text.contains("s3cr3t"),
                 qPrintable(text));
    }

    void batchRow()
    {
        prefs->settings->setLogSiteCalls(true);
        service->answerGateway("g.ok", GatewayAnswer::success(5));
        service->answerGateway("g.err", GatewayAnswer::error("Bad", {{"why", 1}}));
        service->answerGateway("g.junk", GatewayAnswer::errorRaw("Odd", QByteArray("{x")));
        service->answerGateway("g.none", GatewayAnswer::noData());
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        std::vector<std::shared_ptr<TaskOutcome<Json>>> outcomes;
        // All four are started without waiting in between, so that they travel in one batch; the
        // single row below confirms it.
        for (const char *name : {"g.ok", "g.err", "g.junk", "g.none"})
            outcomes.push_back(startTask(gateway->thrumlet(name, QStringLiteral("\"a\""))));
        QTRY_VERIFY(std::all_of(outcomes.begin(), outcomes.end(), [](auto &o) { return o->done; }));
        QTRY_COMPARE(rows("corvane_send").size(), size_t(1));
        const LogRow row = rows("corvane_send")[0];
        QCOMPARE(row.data["thrumlet"], Json(true));
        QCOMPARE(row.data["statusCode"].get<int>(), 200);
        QVERIFY(row.data["took"].is_string());
        // Only the command that succeeded is listed under "commands". The three others go to
        // "error", in the order they were sent. The answer is written although this test switches
        // on just the logging of calls.
        const Json answered = Json::array(
            {Json{{"command", "g.ok"}, {"args", "\"a\""}, {"ans", Json{{"success", 5}}}}});
        QCOMPARE(row.data["commands"], answered);
        const Json errors = row.data["error"];
        QCOMPARE(errors.size(), size_t(3));
        const Json firstError{{"command", "g.err"},
                              {"args", "\"a\""},
                              {"error", "Bad"},
                              {"errorData", Json{{"why", 1}}}};
        QCOMPARE(errors[0], firstError);
        // The detail {x is not JSON, so it is logged as a string, with a note in "extra".
        QCOMPARE(errors[1]["errorData"], Json("{x"));
        QCOMPARE(errors[1]["extra"], Json("Invalid return Json"));
        // A command answered without data has a JSON null as its error, while its detail is the
        // string "null".
        QCOMPARE(errors[2]["error"], Json(nullptr));
        QCOMPARE(errors[2]["errorData"], Json("null"));
        // Commands failing inside a batch do not make the batch a failure: the request itself got
        // status 200, so the row's own error stays empty.
        QVERIFY(!row.error);
        QVERIFY(row.value && *row.value > 0);
        QVERIFY(row.ts >= before);
        QVERIFY(!allRowsText().contains("s3cr3t"));
    }

    void failedBatchRow()
    {
        prefs->settings->setLogSiteCalls(true);
        // Here the whole request fails, not one command in it, so the row carries the body in its
        // error just as a failed single command does. The value 4 is the size of "oops".
        service->answerGatewayBatch(FakeReply::text("oops", 503));
        const auto outcome = startTask(gateway->thrumlet("g.ok"));
        QTRY_VERIFY(outcome->done);
        QTRY_COMPARE(rows("corvane_send").size(), size_t(1));
        const LogRow row = rows("corvane_send")[0];
        QCOMPARE(row.data["statusCode"].get<int>(), 503);
        QCOMPARE(Json::parse(row.error->toStdString()), Json({{"body", "oops"}, {"length", 4}}));
        QCOMPARE(row.value, std::optional<qint64>(4));
    }

    void largeAnswersAreLoggedShort_data()
    {
        QTest::addColumn<bool>("batched");
        QTest::addColumn<int>("count"); // a few thousand values are read on a worker thread
        QTest::newRow("single command") << false << 2000;
        QTest::newRow("single command, read on a worker") << false << 40000;
        QTest::newRow("gateway") << true << 2000;
        QTest::newRow("gateway, read on a worker") << true << 40000;
    }

    // The caller gets the whole answer; the row keeps the start of its text and its length.
    void largeAnswersAreLoggedShort()
    {
        QFETCH(bool, batched);
        QFETCH(int, count);
        prefs->settings->setLogSiteResults(true);
        // Even the smaller count gives some 22,900 characters of compact JSON, so every data row
        // goes well past the part that is logged.
        Json items = Json::array();
        for (int i = 0; i < count; ++i)
            items.push_back(Json{{"id", i}});
        QByteArray text;
        // The logged text differs by route: for the gateway it is the CDATA of one command, for a
        // single command the whole body with its return code. The callers differ too, as only the
        // gateway's result keeps the "success" member around the items.
        if (batched) {
            const GatewayAnswer answer = GatewayAnswer::success(items);
            text = answer.cdata;
            service->answerGateway("g.many", answer);
            QCOMPARE(await(gateway->thrumlet("g.many")), Json({{"success", items}}));
        } else {
            const FakeReply reply = FakeReply::apiSuccess(items);
            text = reply.body;
            service->answerCommand("x.many", reply);
            QCOMPARE(await(transport->send("x.many")), items);
        }
        QTRY_COMPARE(rows("corvane_send").size(), size_t(1));
        const Json data = rows("corvane_send")[0].data;
        // A batch notes the cut text and its length for each command, a single command directly in
        // the row's data.
        const Json &kept = batched ? data["commands"][0] : data;
        // The cut answer is a JSON string, as the start of a document is no longer valid JSON. The
        // text is plain ASCII, so cutting it by bytes here matches a limit counted in characters.
        QCOMPARE(kept[batched ? "ans" : "body"],
                 Json(text.left(CorvaneTransport::loggedAnswerChars).toStdString()));
        QCOMPARE(kept["length"], Json(text.size()));
    }

    // So is a long error detail of the gateway.
    void longErrorDetailIsLoggedShort()
    {
        prefs->settings->setLogSiteCalls(true);
        // The detail is 1 + 8000 + 2 = 8003 bytes of valid JSON, so it is shortened for its length
        // and not because it could not be read.
        const QByteArray detail = "[" + QByteArray("1,").repeated(4000) + "1]";
        service->answerGateway("g.bad", GatewayAnswer::errorRaw("Bad", detail));
        const auto outcome = startTask(gateway->thrumlet("g.bad"));
        QTRY_VERIFY(outcome->done);
        const auto error = outcome->errorAs<CorvaneGatewayException>();
        QVERIFY(error);
        // The exception holds the full decoded detail; only the log entry is cut.
        QCOMPARE(error->detail(), readJson(detail));
        QTRY_COMPARE(rows("corvane_send").size(), size_t(1));
        const Json entry = rows("corvane_send")[0].data["error"][0];
        QCOMPARE(entry["errorData"],
                 Json(detail.left(CorvaneTransport::loggedAnswerChars).toStdString()));
        QCOMPARE(entry["length"], Json(detail.size()));
    }

    void itemsStoredAndLoaded()
    {
        const auto item = Item::create<Stored>("12", Json{{"name", "Ann"}, {"n", 3}});
        const qint64 rowId = await(item->saveToDatabase());

        const std::optional<Json> loaded = await(item->loadFromDatabase());
        QVERIFY(loaded);
        // The stored members come back at the top level, side by side with the "rowId" and
        // "update_time" added to them.
        const Json record = *loaded;
        QCOMPARE(record["rowId"].get<qint64>(), rowId);
        QVERIFY(record["update_time"].is_number_integer());
        QCOMPARE(record["name"], Json("Ann"));
        QCOMPARE(record["n"], Json(3));

        // An item that was never saved loads as no value at all, which differs from a record with
        // empty data.
        QVERIFY(!await(Item::create<Stored>("13", Json::object())->loadFromDatabase()));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestTransportLog)
#include "tst_transport_log.moc"
