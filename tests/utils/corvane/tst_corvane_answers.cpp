// Reading the service's answers (`toMap` with its repairs) and the address and text helpers.

#include "support/process_state.h"
#include "utils/corvane/answer_reader.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/service_config.h"

#include "test_registry.h"
#include <QTest>

namespace {

// Built in the zone of the machine that runs the test, as the script dates are expected to be
// read; fixed millisecond numbers would hold in one zone only.
qint64 localMs(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi)).toMSecsSinceEpoch();
}

} // namespace

class TestCorvaneAnswers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each data row as well. Several tests below change the static
    // ServiceConfig, so every row begins with a reset.
    void init() { ProcessState::reset(); }

    void toMap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // compact JSON

        QTest::newRow("object") << R"({"returncode":"success","data":{"b":1,"a":2}})"
                                << R"({"returncode":"success","data":{"b":1,"a":2}})";
        // An answer that is not a map is wrapped under "success", so callers get a map either way.
        QTest::newRow("array") << "[1,2]"
                               << R"({"success":[1,2]})";
        QTest::newRow("number") << "7"
                                << R"({"success":7})";
        // JSON allows neither the escape \' nor a raw tab inside a text. The repair drops the
        // backslash and keeps the tab, which dump then writes as \t.
        QTest::newRow("escaped apostrophe and tab") << "{\"a\":\"it\\'s\tfine\"}"
                                                    << "{\"a\":\"it's\\tfine\"}";
        QTest::newRow("bare projectid") << R"({"x":1, projectid:12})"
                                        << R"({"x":1,"projectid":12})";
        // Covers keys without quotes, texts in single quotes and the bare word none, which becomes
        // null.
        QTest::newRow("actors with bare keys and apostrophes")
            << R"({"actors":{"12":{involvement:'a',state:'b'}},"recurrence-id":none})"
            << R"({"actors":{"12":{"involvement":"a","state":"b"}},"recurrence-id":null})";
        // The number inside the script date is already in milliseconds, so it is taken over as it
        // is, with the fraction .5 cut off.
        QTest::newRow("post_date from milliseconds")
            << R"({"post_date":(new Date(1700000000000.5)),"channel_post_date":(new Date(5))})"
            << R"({"post_date":1700000000000,"channel_post_date":5})";
    }

    void toMap()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(fromStd(CorvaneTransport::toMap(text).dump()), expected);
    }

    void scriptDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("starttime");

        // Month 1 is January here, not February as JavaScript would count it. The comma after the
        // date has to survive the replacement, or the rest of the answer would no longer parse.
        QTest::newRow("date only, comma kept")
            << R"({"starttime":(new Date(2024,1,15)).getTime(),"x":1})" << localMs(2024, 1, 15);
        // Months out of range roll over: month 0 of 2024 is December 2023. The row also spreads
        // spaces through the expression, which the repair must accept.
        QTest::newRow("month 0 is December before")
            << R"({"starttime" : ( new Date( 2024 , 0 , 15 )).getTime( )})"
            << localMs(2023, 12, 15);
        QTest::newRow("hours and minutes")
            << R"({"starttime":(new Date(2024,6,3,10,30)).getTime()})"
            << localMs(2024, 6, 3, 10, 30);
        // Hour 25 of 3 June is 01:00 on 4 June.
        QTest::newRow("hour past midnight rolls on")
            << R"({"starttime":(new Date(2024,6,3,25)).getTime()})" << localMs(2024, 6, 4, 1);
        // 02:30 on the last Sunday of March, which summer time skips in central Europe (the
        // test also runs there): an hour after 01:30 in every zone.
        QTest::newRow("time skipped by summer time")
            << R"({"starttime":(new Date(2024,3,31,2,30)).getTime()})"
            << localMs(2024, 3, 31, 1, 30) + 3600000;
    }

    void scriptDates()
    {
        QFETCH(QString, text);
        QFETCH(qint64, starttime);
        const Json map = CorvaneTransport::toMap(text);
        // Needed before the lookup: an answer that could not be repaired has no starttime, and []
        // on a const Json requires the key to exist. The dump shows what came instead.
        QVERIFY2(map.contains("starttime"), map.dump().c_str());
        QCOMPARE(map["starttime"].get<qint64>(), starttime);
    }

    // Fields beyond what a date can hold leave the script date as it is (so the answer stays
    // unreadable) instead of overflowing the arithmetic or reading as zero.
    void scriptDatesBeyondRangeStayUnrepaired_data()
    {
        QTest::addColumn<QString>("fields");
        // This is 2^63 - 1; turning that many hours, minutes or seconds into milliseconds would
        // overflow a signed 64-bit integer.
        const QString max = QStringLiteral("9223372036854775807");
        QTest::newRow("every time field at the 64-bit limit")
            << "2024,1,1," + max + "," + max + "," + max + "," + max;
        QTest::newRow("hours at the limit") << "2024,1,1," + max;
        QTest::newRow("milliseconds at the limit") << "2024,1,1,0,0,0," + max;
        QTest::newRow("month beyond 64 bits") << QStringLiteral("2024,99999999999999999999999,1");
        // The last year that counts has four digits; year 10000 is refused even though its
        // milliseconds would easily fit 64 bits.
        QTest::newRow("year beyond dates") << QStringLiteral("10000,1,1");
    }

    void scriptDatesBeyondRangeStayUnrepaired()
    {
        QFETCH(QString, fields);
        const QString text = "{\"starttime\":(new Date(" + fields + ")).getTime()}";
        // The repair must leave the text untouched, character for character; read then finds a
        // script expression that is no JSON and reports a parse error together with a failure.
        QCOMPARE(AnswerReader::repairEscapesAndScriptDates(text), text);
        const AnswerReader::Reading reading = AnswerReader::read(text);
        QCOMPARE(fromStd(reading.answer.dump()), QStringLiteral(R"({"returncode":"parse_error"})"));
        QVERIFY(reading.failure);
    }

    void scriptDateFieldBounds()
    {
        // The largest hours a date can take still count; one more thousand years do not.
        QVERIFY(AnswerReader::scriptDateMillis(1, 1, 1, 87'000'000, 0, 0, 0));
        // A year has about 8,766 hours. Counted from year 1, 87,000,000 hours last some 9,925
        // years and end before year 10000; 88,000,000 last some 10,039 and pass it.
        QVERIFY(!AnswerReader::scriptDateMillis(1, 1, 1, 88'000'000, 0, 0, 0));
        // 86,400,000 milliseconds are exactly 24 hours, so a large single field carries over into
        // the next day.
        QCOMPARE(AnswerReader::scriptDateMillis(2024, 1, 1, 0, 0, 0, 86'400'000),
                 std::optional<qint64>(localMs(2024, 1, 2)));
    }

    void endtimeWithAllFields()
    {
        const Json map =
            CorvaneTransport::toMap(R"({"endtime":(new Date(2024,2,1,8,5,6,7)).getTime()})");
        // All seven fields differ from one another, so two of them swapped in the reading would
        // give another time. Seconds are 6 and milliseconds 7.
        QCOMPARE(map["endtime"].get<qint64>(),
                 QDateTime(QDate(2024, 2, 1), QTime(8, 5, 6, 7)).toMSecsSinceEpoch());
    }

    void unreadableAnswer()
    {
        QCOMPARE(fromStd(CorvaneTransport::toMap("<html>oops</html>").dump()),
                 QStringLiteral(R"({"returncode":"parse_error"})"));
        QCOMPARE(fromStd(CorvaneTransport::toMap("").dump()),
                 QStringLiteral(R"({"returncode":"parse_error"})"));
    }

    void plainText()
    {
        const Json answer =
            Json::parse(R"({"returncode":"failed","n":[1,2.0,null,true],"m":{"a":"x y"}})");
        // Texts and keys lose their quotes, while 2.0 keeps its fraction and so stays distinct
        // from an integer.
        QCOMPARE(CorvaneTransport::plainText(answer),
                 QStringLiteral("{returncode: failed, n: [1, 2.0, null, true], m: {a: x y}}"));
    }

    void plainTextCut_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QString>("expected");
        const QByteArray answer =
            R"({"returncode":"failed","n":[1,2.0,null,true],"m":{"a":"x y"}})";
        QTest::newRow("room for all")
            << answer << 1000 << "{returncode: failed, n: [1, 2.0, null, true], m: {a: x y}}";
        // The limit counts the whole output, punctuation included: "{returncode: " takes 13
        // characters, which leaves 3 of "failed". No closing brace is added after a cut.
        QTest::newRow("cut in a text") << answer << 16 << "{returncode: fai";
        QTest::newRow("cut in a list") << answer << 27 << "{returncode: failed, n: [1,";
        // The four bytes are one character outside the basic plane, which QString stores as two
        // units. A limit of 4 would keep only the first of them, so the text ends after 3.
        QTest::newRow("not between the halves of a pair")
            << QByteArray("[\"ab\xf0\x9f\x98\x80\"]") << 4 << "[ab";
        // The text has 1,048,576 characters, of which two are kept after the bracket.
        QTest::newRow("a long text") << "[\"" + QByteArray(1 << 20, 'x') + "\"]" << 3 << "[xx";
    }

    // A value as large as an answer is walked only as far as the text it gives is kept.
    void plainTextCut()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, maxChars);
        QFETCH(QString, expected);
        QCOMPARE(CorvaneTransport::plainText(Json::parse(json.toStdString()), maxChars), expected);
    }

    void uriRewritesServiceHosts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("api host in capitals") << "HTTPS://API.corvane.example.com/x?y=1"
                                              << "http://127.0.0.1:9/x?y=1";
        // The domain set in the test ends in .com, yet the shorter .co form must be rewritten as
        // well.
        QTest::newRow("www host, short domain") << "http://www.corvane.example.co/a"
                                                << "http://127.0.0.1:9/a";
        QTest::newRow("other host") << "https://other.example.org/a"
                                    << "https://other.example.org/a";
        QTest::newRow("two links in a text")
            << "see https://www.corvane.example.com/a and https://api.corvane.example.com/b"
            << "see http://127.0.0.1:9/a and http://127.0.0.1:9/b";
    }

    void uriRewritesServiceHosts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The base address supplies scheme, host and port of the rewritten link; path and query
        // come from the original.
        ServiceConfig::setBaseUrl(QUrl("http://127.0.0.1:9"));
        ServiceConfig::setDomain("corvane.example.com");
        QCOMPARE(CorvaneTransport::uriString(text), expected);
        // A row with a space is running text with links in it, not one address, so only rows
        // without one can go through the QUrl forms.
        if (!text.contains(' ')) {
            QCOMPARE(CorvaneTransport::uri(text), QUrl(expected));
            QCOMPARE(CorvaneTransport::uriString(QUrl(text)), QUrl(expected).toString());
        }
    }

    void cookieName()
    {
        // The first label of the host goes between "v" and "forever": www gives vwwwforever.
        ServiceConfig::setBaseUrl(QUrl("https://www.corvane.example.com"));
        QCOMPARE(CorvaneTransport::foreverCookieName(), QStringLiteral("vwwwforever"));
        ServiceConfig::setBaseUrl(QUrl("http://127.0.0.1:9"));
        // An IP address has no usable label, so the host is set on its own after the base address,
        // and the name follows it: app gives vappforever.
        ServiceConfig::setHost("app.corvane.example.com");
        QCOMPARE(CorvaneTransport::foreverCookieName(), QStringLiteral("vappforever"));
    }

    void stripQueries()
    {
        // Everything from the question mark to the next space goes, the token with it, while the
        // rest of the message stays readable.
        QCOMPARE(CorvaneTransport::stripQueries(
                     "Error transferring http://127.0.0.1:5/api?func=x&token=abc - server "
                     "replied: Not Found"),
                 QStringLiteral("Error transferring http://127.0.0.1:5/api - server replied: "
                                "Not Found"));
        // A question mark outside an address is ordinary punctuation and must not cut the text.
        QCOMPARE(CorvaneTransport::stripQueries("Connection refused?"),
                 QStringLiteral("Connection refused?"));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestCorvaneAnswers)
#include "tst_corvane_answers.moc"
