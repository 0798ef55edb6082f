/*
 * Checks readJson on three fronts: the values it builds and the order of object keys, the nesting
 * limit, and the errors raised for malformed text. Apart from the first test, each is driven by a
 * table: the _data function adds the rows, and the function of the same name runs once per row and
 * fetches its columns. Key order is also read through JsonPull, which holds both readers to one
 * result. Refusals must arrive as JsonReadError, whose message or offset is then compared.
 */
#include "utils/extensions/json_reader.h"

#include "utils/extensions/json_pull.h"

#include "json_print.h"
#include "test_metatypes.h"
#include "test_registry.h"
#include <QTest>

namespace {

// Puts the same number of opening and closing brackets around inner, so depth 2 gives [[1]]. The
// depth must not be negative: the cast to size_t would turn it into an enormous length.
std::string jsonNestedArrays(int depth, const std::string &inner = "1")
{
    return std::string(std::size_t(depth), '[') + inner + std::string(std::size_t(depth), ']');
}

} // namespace

class TestJsonReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsWhatTheParserReads()
    {
        const Json value = readJson(R"({"b": [1, 1.0, "x"], "a": {"n": null}})");
        // The printed form shows what comparing values would hide: "b" still stands ahead of "a",
        // and 1.0 has not become 1.
        QCOMPARE(value.dump(), std::string(R"({"b":[1,1.0,"x"],"a":{"n":null}})"));
        QVERIFY(value["b"][0].is_number_integer());
        QVERIFY(value["b"][1].is_number_float());
    }

    // Objects keep the order of their keys; a repeated key keeps its first place and takes its
    // last value. Read value by value alike. Past a few dozen members the places are found
    // by hash, not by walking them.
    void objectsKeepTheirOrder_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("read");
        QTest::newRow("few members") << QByteArray(R"({"b": 1, "a": 2, "b": {"x": 3}, "c": 4})")
                                     << QByteArray(R"({"b":{"x":3},"a":2,"c":4})");
        QTest::newRow("nested, a repeated key in each")
            << QByteArray(R"([{"a": {"n": 1, "m": 2, "n": 3}, "a": {"n": 4, "n": 5}}])")
            << QByteArray(R"([{"a":{"n":5}}])");
        // "k99": 0, "k98": 1 ... "k0": 99; repeated, "k99" and "k49" end as lists.
        QByteArray many = "{";
        QByteArray manyRead = "{";
        QByteArray repeatedRead = "{";
        for (int i = 0; i < 100; ++i) {
            const QByteArray key = "\"k" + QByteArray::number(99 - i) + "\"";
            const QByteArray value = QByteArray::number(i);
            many += (i ? ", " : "") + key + ": " + value;
            manyRead += (i ? "," : "") + key + ":" + value;
            // Here i == 0 is "k99" and i == 50 is "k49", so those two places expect [0] and [50]
            // while the others match manyRead. The row below repeats "k99" twice, as [7] and then
            // [0]; the later one has to win without moving the key from the front.
            repeatedRead +=
                (i ? "," : "") + key + ":" + (i == 0 || i == 50 ? "[" + value + "]" : value);
        }
        QTest::newRow("many members, in no order of their own") << many + "}" << manyRead + "}";
        QTest::newRow("many members, some repeated")
            << many + R"(, "k49": [50], "k99": [7], "k99": [0]})" << repeatedRead + "}";
    }
    void objectsKeepTheirOrder()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, read);
        QCOMPARE(QByteArray::fromStdString(readJson(text).dump()), read);
        JsonPull json(std::string_view(text.constData(), std::size_t(text.size())));
        QCOMPARE(QByteArray::fromStdString(json.readValue().dump()), read);
        json.finish();
    }

    void depthLimit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("maxDepth");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("offset"); // of the refused opening bracket

        // Accepted rows carry -1 as a filler, because depthLimit compares the offset just when the
        // text is refused.
        QTest::newRow("at the default limit")
            << QByteArray::fromStdString(jsonNestedArrays(jsonMaxDepth)) << jsonMaxDepth << true
            << qint64(-1);
        QTest::newRow("one past the default limit")
            << QByteArray::fromStdString(jsonNestedArrays(jsonMaxDepth + 1)) << jsonMaxDepth
            << false << qint64(jsonMaxDepth);
        // The brackets open at bytes 0, 6, 12 and 14. With a limit of 3 the fourth one, the empty
        // object, is refused even though it holds nothing.
        QTest::newRow("objects count like arrays")
            << QByteArray(R"({"a": {"b": [ {} ]}})") << 3 << false << qint64(14);
        QTest::newRow("siblings do not add up")
            << QByteArray("[[1], [2], {\"a\": [3]}]") << 3 << true << qint64(-1);
        QTest::newRow("brackets in strings do not count")
            << QByteArray("[\"[[[[{{{{\", \"\\\"[[[[\", \"\\\\\"]") << 1 << true << qint64(-1);
        QTest::newRow("an escaped quote does not end the string")
            << QByteArray("[\" \\\" [[[ \"]") << 1 << true << qint64(-1);
        // The text is [" \\", [[1]]]. The two backslashes form one escaped backslash, so the quote
        // at byte 5 closes the string and the brackets after it count: byte 8 opens level 2 and
        // byte 9 level 3, one past the limit.
        QTest::newRow("an escaped backslash ends before the quote")
            << QByteArray("[\" \\\\\", [[1]]]") << 2 << false << qint64(9);
        // This text is also unclosed, yet the expected error is the depth one at the first bracket
        // past the limit, so the depth has to be noticed before the end of the text is.
        QTest::newRow("a million brackets") << QByteArray::fromStdString(std::string(1000000, '['))
                                            << jsonMaxDepth << false << qint64(jsonMaxDepth);
    }

    void depthLimit()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, maxDepth);
        QFETCH(bool, accepted);
        QFETCH(qint64, offset);
        try {
            const Json value = readJson(text, maxDepth);
            QVERIFY2(accepted, "deeper text was accepted");
            // A plain parse of the same text serves as the reference: the depth check must not
            // alter what is read.
            QCOMPARE(value, Json::parse(text.toStdString()));
        } catch (const JsonReadError &error) {
            QVERIFY2(!accepted, error.what());
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("JSON nested deeper than %1 levels at byte %2")
                         .arg(maxDepth)
                         .arg(offset));
            QCOMPARE(qint64(error.offset()), offset);
        }
    }

    void malformedTextIsAReadError_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Compared as a prefix, so a row can name just the part of the message that matters to it.
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << "JSON parse error at line 1, column 1";
        QTest::newRow("cut") << QByteArray("{\"a\": [1, 2") << "JSON parse error at line 1";
        QTest::newRow("unclosed string") << QByteArray("[\"abc") << "JSON parse error";
        QTest::newRow("trailing text") << QByteArray("[1] x") << "JSON parse error";
        QTest::newRow("invalid UTF-8") << QByteArray("[\"a\xff\"]") << "JSON parse error";
        QTest::newRow("number too large") << QByteArray("[1e999]") << "JSON number overflow";
        // The length 11 is passed because a QByteArray made from a bare literal would end at the
        // NUL. The object takes bytes 0 to 7 and the blank byte 8, which puts the NUL at byte 9.
        QTest::newRow("NUL after the value")
            << QByteArray("{\"a\": 1} \0x", 11) << "JSON parse error at byte 9: syntax error";
    }

    void malformedTextIsAReadError()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        // This makes a missing exception fail the test; the try block below would pass silently if
        // nothing were thrown.
        QVERIFY_THROWS_EXCEPTION(JsonReadError, readJson(text));
        try {
            readJson(text);
        } catch (const JsonReadError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(message), error.what());
        }
    }
};

CORVANE_TEST_GUILESS_MAIN(TestJsonReader)
#include "tst_json_reader.moc"
