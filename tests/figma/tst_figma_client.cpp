// The design service's REST client through a transport double: the request it builds (address,
// headers, the key kept one path segment), how it judges a status and reads a body (strict
// UTF-8, a JSON object, the records), and a call that outlives its client.

#include "figma/src/client/figma_client.h"
#include "figma/src/client/figma_error.h"
#include "figma/src/models/read_error.h"
#include "framework/completer.h"
#include "utils/extensions/json_reader.h"
#include "utils/figma_config.h"

#include "figma/figma_call_ending.h"
#include "process_state.h"
#include "test_await.h"
#include "test_registry.h"
#include <QTest>

#include <memory>

using namespace figma;

namespace {

// Answers every request with `answer`, or holds it until `release` when `hold` is set, and
// keeps what was sent.
class RecordingTransport : public FigmaTransport
{
public:
    // One request as the client handed it over, kept by value so that it can be checked after the
    // call has ended.
    struct Sent
    {
        QUrl address;
        Headers headers;
    };

    // In the order of sending, so an index names the request of the call made at that point.
    QList<Sent> sent;
    // The default is the smallest answer that passes both the status and the object check; a test
    // that sets only the body keeps status 200.
    Answer answer{200, "{}"};
    bool hold = false;
    // Shared rather than owned outright, so that a waiting send can keep the completer alive by
    // itself.
    std::shared_ptr<Completer<Answer>> held = std::make_shared<Completer<Answer>>();

    QCoro::Task<Answer> send(QUrl address, Headers headers) override
    {
        // Recorded before any waiting, so a held request is already visible in `sent` while its
        // answer is pending.
        sent.append({address, headers});
        // The answer is copied as it stands at this moment; changing it later affects only later
        // requests.
        if (!hold)
            co_return answer;
        // This copy lives in the coroutine frame, so the completer outlasts the wait even if the
        // transport is dropped or `held` is replaced meanwhile.
        const auto waiting = held;
        co_return co_await waiting->future();
    }
};

// The null img_url shows that a user without a picture is still a readable answer.
const char *const meAnswer = R"({"id": "7", "handle": "Ada", "img_url": null, "email": "a@b.c"})";

} // namespace

// Qt Test runs a function once for each row of the function with the same name and the suffix
// _data, with init and cleanup around each run. A test sets the transport's answer, makes a call
// on a client and then looks at the result or at what the transport recorded.
class TestFigmaClient : public QObject
{
    Q_OBJECT

    std::shared_ptr<RecordingTransport> transport;

private Q_SLOTS:
    // A new transport per row means `sent` starts empty, so the tests can count requests and take
    // the first one. The address carries an explicit port, which must show up again in the built
    // addresses.
    void init()
    {
        transport = std::make_shared<RecordingTransport>();
        FigmaTransport::setInstance(transport);
        FigmaConfig::setApiUrl(QUrl(QStringLiteral("https://api.design.test:8443")));
    }

    // Runs after a failed row too, so a test that returned early does not leave its transport in
    // this object.
    void cleanup()
    {
        transport.reset();
        ProcessState::reset();
    }

    // Each call gets a body its own reader accepts, because a reader failure would throw out of
    // await and end the test before the addresses are compared.
    void requestsNameTheirPathsAndCarryTheToken()
    {
        const FigmaClient client(QStringLiteral("tok-1"), QStringLiteral("v1"));
        transport->answer.body = meAnswer;
        await(client.getMe());
        transport->answer.body = R"({"versions": []})";
        await(client.getFileVersions(QStringLiteral("AbC123")));
        transport->answer.body = R"({"name": "f"})";
        await(client.getFile(QStringLiteral("AbC123")));

        // A failed comparison leaves the function, so the indexes below are reached only when
        // exactly three requests were sent.
        QCOMPARE(transport->sent.size(), 3);
        QCOMPARE(transport->sent[0].address.toString(),
                 QStringLiteral("https://api.design.test:8443/v1/me"));
        QCOMPARE(transport->sent[1].address.toString(),
                 QStringLiteral("https://api.design.test:8443/v1/files/AbC123/versions"));
        QCOMPARE(transport->sent[2].address.toString(),
                 QStringLiteral("https://api.design.test:8443/v1/files/AbC123"));
        // The headers are compared as a whole, so an extra header fails the test just as a missing
        // one does.
        const FigmaTransport::Headers expected{{"Content-Type", "application/json"},
                                               {"X-Figma-Token", "tok-1"}};
        // as_const keeps the loop from detaching the shared list.
        for (const auto &sent : std::as_const(transport->sent)) {
            QVERIFY(!sent.address.hasQuery());
            QCOMPARE(sent.headers, expected);
        }
    }

    // Each key would change the address if it were pasted in raw: "../me" adds a separator and
    // climbs a level, while "?" and "#" start a query and a fragment. In "a b%2Fc" the percent
    // sign is part of the key and has to be encoded itself, or decoding would turn %2F into a
    // slash.
    void keyStaysOnePathSegment_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("slash and dots") << "../me";
        QTest::newRow("query and fragment marks") << "a?b=1#c";
        QTest::newRow("blank and percent") << "a b%2Fc";
        QTest::newRow("not ASCII") << QStringLiteral("é€");
    }

    void keyStaysOnePathSegment()
    {
        QFETCH(QString, key);
        const FigmaClient client(QStringLiteral("t"), QStringLiteral("v1"));
        transport->answer.body = R"({"versions": []})";
        await(client.getFileVersions(key));

        const QUrl address = transport->sent.constFirst().address;
        QVERIFY(!address.hasQuery() && !address.hasFragment());
        // The encoded form is needed here: decoded, a slash inside the key would look like a
        // separator. For "../me" the raw path would split into six parts instead of five.
        const QStringList segments = address.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
        QCOMPARE(segments.size(), 5); // "", "v1", "files", key, "versions"
        QCOMPARE(segments[2], QStringLiteral("files"));
        // Decoding once must give the key back exactly. Latin-1 is enough for the conversion
        // because a fully encoded path is plain ASCII; "é" arrives as %C3%A9 and becomes one
        // character again only through UTF-8.
        QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(segments[3].toLatin1())), key);
        QCOMPARE(segments[4], QStringLiteral("versions"));
    }

    // The rows on either side of 200 and 299 fix the limits of success. The body rows fix which
    // failure is reported when more than one could apply.
    void statusAndBodyAreJudged_data()
    {
        QTest::addColumn<int>("status"); // 0: the answer named none
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        const QByteArray object = R"({"a": 1})";
        QTest::newRow("no status counts as 200") << 0 << object << "ok";
        QTest::newRow("200") << int(200) << object << "ok";
        QTest::newRow("299") << int(299) << object << "ok";
        QTest::newRow("199") << int(199) << object
                             << R"(FigmaError {code: 199, message: {"a": 1}})";
        // An empty body under a failure status is still reported by its status, while the same
        // body under 200 fails as JSON.
        QTest::newRow("300") << int(300) << QByteArray() << "FigmaError {code: 300, message: }";
        QTest::newRow("404 with an empty object")
            << int(404) << QByteArray("{}") << "FigmaError {code: 404, message: {}}";
        QTest::newRow("403 keeps its body as it came")
            << int(403) << QByteArray(R"({"status":403,"err":"Invalid token"})")
            << R"(FigmaError {code: 403, message: {"status":403,"err":"Invalid token"}})";
        // Text put together with chained QString::arg calls could take these marks for
        // placeholders and replace them.
        QTest::newRow("a %1 in the body stays")
            << int(500) << QByteArray("%1 %2") << "FigmaError {code: 500, message: %1 %2}";
        // Valid JSON of the wrong shape is a ReadError, whereas text that does not parse at all is
        // a JsonReadError.
        QTest::newRow("a JSON array")
            << int(200) << QByteArray("[1, 2]") << "ReadError The answer is not a JSON object";
        QTest::newRow("not JSON") << int(200) << QByteArray("<html>") << "JsonReadError";
        QTest::newRow("empty body") << int(200) << QByteArray() << "JsonReadError";
        // The text check comes before the status check: the bad byte gives a ReadError naming 404,
        // not a FigmaError.
        QTest::newRow("bad UTF-8 under a failure status")
            << int(404) << QByteArray("{\"err\": \"\xff\"}")
            << "ReadError The answer of status 404 is not valid UTF-8 text";
    }

    void statusAndBodyAreJudged()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        // 0 is this table's mark for no status and becomes an empty optional, so the client's own
        // default is what gets tested.
        transport->answer = {status ? std::optional<int>(status) : std::nullopt, body};
        const FigmaClient client(QStringLiteral("t"), QStringLiteral("v1"));
        // The request function is called directly, so no record reader adds failures of its own.
        QCOMPARE(figmaCallEnding(client._getFigma(QStringLiteral("/me"))), expected);
    }

    // A failure keeps at most the start of a long body (the page shows it, the log keeps it),
    // cut between two characters.
    void longFailureBodyIsCut_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kept"); // the bytes of the body in the message

        // The rows are built around the limit itself, so they stay right if the limit changes.
        const int most = int(FigmaError::maxMessageBytes);
        // The body is 15 bytes long, far from the cut, and must come through unchanged.
        QTest::newRow("short body whole") << QByteArray(R"({"err": "Busy"})") << 15;
        QTest::newRow("megabytes") << QByteArray(8 * 1024 * 1024, 'x') << most;
        // The character takes the last byte below the limit and the first one past it, so it is
        // dropped whole and one byte less than the limit is kept.
        QTest::newRow("two-byte character across the cut")
            << QByteArray(most - 1, 'x') + "\xc3\xa9" + QByteArray(10, 'y') << most - 1;
        // Only two of the four bytes would fit, so the cut moves back by two.
        QTest::newRow("four-byte character across the cut")
            << QByteArray(most - 2, 'x') + "\xf0\x9f\x98\x80" + QByteArray(10, 'y') << most - 2;
        // The two bytes end exactly at the limit, so nothing has to be given up; the trailing
        // letters make sure the body is still too long.
        QTest::newRow("character ending at the cut")
            << QByteArray(most - 2, 'x') + "\xc3\xa9" + QByteArray(10, 'y') << most;
    }

    void longFailureBodyIsCut()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, kept);
        transport->answer = {500, body};
        const FigmaClient client(QStringLiteral("t"), QStringLiteral("v1"));
        // The kept part is counted in bytes and decoded afterwards. Comparing the full text also
        // shows that no mark such as an ellipsis is added at the cut.
        QCOMPARE(figmaCallEnding(client._getFigma(QStringLiteral("/me"))),
                 QStringLiteral("FigmaError {code: 500, message: ") +
                     QString::fromUtf8(body.left(kept)) + QLatin1Char('}'));
    }

    // Every malformed sequence fails the answer rather than being replaced.
    void utf8IsStrict_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        // The accepted row holds é, € and an emoji, one character for each multi-byte length.
        QTest::newRow("two, three and four bytes")
            << QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80") << true;
        QTest::newRow("stray continuation byte") << QByteArray("\x80") << false;
        // C0 AF spells 2F, the slash, in two bytes although one is enough, and UTF-8 allows only
        // the shortest form.
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
        // E2 announces three bytes, but the closing quote follows after two.
        QTest::newRow("cut short") << QByteArray("\xe2\x82") << false;
        // ED A0 80 would decode to U+D800, a surrogate, which has no place in UTF-8.
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
        // F4 90 80 80 would decode to U+110000, one past the last code point.
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    }

    void utf8IsStrict()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        // The bytes sit inside a JSON string, so the valid row is a complete object and a failure
        // can come only from the encoding. Only the body is replaced, which is why the expected
        // text names status 200.
        transport->answer.body = "{\"name\": \"" + text + "\"}";
        const FigmaClient client(QStringLiteral("t"), QStringLiteral("v1"));
        const QString result = figmaCallEnding(client._getFigma(QStringLiteral("/me")));
        QCOMPARE(result, valid ? QStringLiteral("ok")
                               : QStringLiteral("ReadError The answer of status 200 is not "
                                                "valid UTF-8 text"));
    }

    void answersAreReadIntoRecords()
    {
        const FigmaClient client(QStringLiteral("t"), QStringLiteral("v1"));
        transport->answer.body = meAnswer;
        const User me = await(client.getMe());
        QCOMPARE(me.handle, QStringLiteral("Ada"));
        QCOMPARE(me.email, std::optional<QString>(QStringLiteral("a@b.c")));

        transport->answer.body = R"({"versions": [
            {"id": "9", "created_at": "2024-03-02T10:00:00Z", "user": {"id": "1", "handle": "A"}},
            {"id": "8", "created_at": "2024-03-01T10:00:00Z", "user": {"id": "1", "handle": "A"}}]})";
        // The answer lists version 9 before 8, and the list must keep that order.
        const QList<Version> versions = await(client.getFileVersions(QStringLiteral("k")));
        QCOMPARE(versions.size(), 2);
        QCOMPARE(versions[0].id, QStringLiteral("9"));
        QCOMPARE(versions[1].id, QStringLiteral("8"));

        // The document node has no name here, and the file must be readable all the same.
        transport->answer.body = R"({"name": "Demo", "version": "9", "document": {"id": "0:0",
            "type": "DOCUMENT", "children": [{"id": "1:2", "name": "Page", "type": "CANVAS"}]}})";
        const FileResponse file = await(client.getFile(QStringLiteral("k")));
        QCOMPARE(file.version, std::optional<QString>(QStringLiteral("9")));
        QVERIFY(file.canvas(QStringLiteral("1:2")));
    }

    // An empty expected text means that only the kind of failure is checked, not its wording. A
    // missing versions member and a null one give the same message, but an empty list is a valid
    // answer.
    void readerFailuresReachTheCaller_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no versions member") << QByteArray(R"({"status": 200})") << "versions"
                                            << "ReadError The versions answer has no \"versions\"";
        QTest::newRow("versions null") << QByteArray(R"({"versions": null})") << "versions"
                                       << "ReadError The versions answer has no \"versions\"";
        QTest::newRow("empty versions are an answer")
            << QByteArray(R"({"versions": []})") << "versions"
            << "ok";
        QTest::newRow("user without handle") << QByteArray(R"({"id": "7"})") << "me"
                                             << "";
        QTest::newRow("node of an unknown kind")
            << QByteArray(R"({"document": {"id": "0:0", "type": "DOCUMENT",
                                            "children": [{"id": "1", "type": "HOLOGRAM"}]}})")
            << "file"
            << "";
    }

    void readerFailuresReachTheCaller()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, which);
        QFETCH(QString, expected);
        transport->answer.body = body;
        const FigmaClient client(QStringLiteral("t"), QStringLiteral("v1"));
        // Only the chosen call is made. Anything other than "versions" or "me" goes to getFile, so
        // a misspelt name in a new row would test the file reader.
        const QString result = which == QLatin1String("versions")
                                   ? figmaCallEnding(client.getFileVersions(QStringLiteral("k")))
                               : which == QLatin1String("me")
                                   ? figmaCallEnding(client.getMe())
                                   : figmaCallEnding(client.getFile("k"));
        if (expected.isEmpty())
            QVERIFY2(result.startsWith(QLatin1String("ReadError ")), qPrintable(result));
        else
            QCOMPARE(result, expected);
    }

    // The request is held open while its client is destroyed, so whatever the call needs
    // afterwards has to belong to the call and not to the client.
    void callOutlivesItsClient()
    {
        transport->hold = true;
        auto client = std::make_unique<FigmaClient>(QStringLiteral("t"), QStringLiteral("v1"));
        const auto outcome = startTask(client->getMe());
        client.reset();
        // The answer arrives only now, after the client is gone; completing earlier would let the
        // call finish while the client still existed.
        transport->held->complete({200, meAnswer});
        // Resuming may need the event loop, so this macro keeps processing events until the flag
        // is set or its time runs out.
        QTRY_VERIFY(outcome->done);
        // The error is checked before the value, because a failed call has no value to read.
        QVERIFY2(!outcome->error, qPrintable(outcome->errorText()));
        QCOMPARE(outcome->value->id, QStringLiteral("7"));
    }

    // what() gives the text without the "FigmaError " prefix, which figmaCallEnding adds itself.
    void errorTextIsStable()
    {
        const FigmaError error(404, QStringLiteral("{}"));
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("{code: 404, message: {}}"));
        QCOMPARE(error.code(), 404);
        QCOMPARE(error.message(), QStringLiteral("{}"));
    }

    void canvasIsAPageOfTheDocument_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("nodeId");
        QTest::addColumn<QString>("expectedName"); // empty: none

        // One tree serves several rows. It repeats ids across kinds and within one kind, puts a
        // null between the children and nests a canvas in a canvas, so the search has to check
        // kind, order and depth.
        const QByteArray pages = R"({"document": {"id": "0:0", "type": "DOCUMENT", "children": [
            {"id": "1:1", "name": "Frame", "type": "FRAME"},
            null,
            {"id": "1:2", "name": "First", "type": "CANVAS", "children": [
                {"id": "1:3", "name": "Inside", "type": "CANVAS"}]},
            {"id": "1:2", "name": "Second", "type": "CANVAS"},
            {"id": "1:1", "name": "Late page", "type": "CANVAS"}]}})";
        QTest::newRow("a page") << pages << "1:2"
                                << "First";
        // The frame with id 1:1 comes first but is no canvas, so the search must go on past it and
        // past the null child to "Late page".
        QTest::newRow("the first page of that id after another kind") << pages << "1:1"
                                                                      << "Late page";
        QTest::newRow("a page inside a page is not a child") << pages << "1:3"
                                                             << "";
        QTest::newRow("no such id") << pages << "9:9"
                                    << "";
        QTest::newRow("no document") << QByteArray(R"({"name": "x"})") << "1:2"
                                     << "";
        QTest::newRow("no children")
            << QByteArray(R"({"document": {"id": "0:0", "type": "DOCUMENT"}})") << "1:2"
            << "";
    }

    void canvasIsAPageOfTheDocument()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, nodeId);
        QFETCH(QString, expectedName);
        // The file is read directly from its JSON; neither client nor transport takes part.
        const FileResponse response = FileResponse::fromJson(readJson(file));
        const auto page = response.canvas(nodeId);
        // No page and a page without a name would both give an empty text. The canvases in the
        // rows all have names, so empty here means that none was found.
        QCOMPARE(page ? page->name.value_or(QString()) : QString(), expectedName);
    }
};

// The class is declared in a source file, so its moc output is included below, after the
// definition it refers to.
CORVANE_TEST_GUILESS_MAIN(TestFigmaClient)
#include "tst_figma_client.moc"
