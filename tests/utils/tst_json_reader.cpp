#include "utils/extensions/json_reader.h"

#include "json_print.h"
#include "test_metatypes.h"
#include "test_registry.h"
#include <QTest>

namespace {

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
        QCOMPARE(value.dump(), std::string(R"({"b":[1,1.0,"x"],"a":{"n":null}})"));
        QVERIFY(value["b"][0].is_number_integer());
        QVERIFY(value["b"][1].is_number_float());
    }

    void depthLimit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("maxDepth");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("offset"); // of the refused opening bracket

        QTest::newRow("at the default limit")
            << QByteArray::fromStdString(jsonNestedArrays(jsonMaxDepth)) << jsonMaxDepth << true
            << qint64(-1);
        QTest::newRow("one past the default limit")
            << QByteArray::fromStdString(jsonNestedArrays(jsonMaxDepth + 1)) << jsonMaxDepth
            << false << qint64(jsonMaxDepth);
        QTest::newRow("objects count like arrays")
            << QByteArray(R"({"a": {"b": [ {} ]}})") << 3 << false << qint64(14);
        QTest::newRow("siblings do not add up")
            << QByteArray("[[1], [2], {\"a\": [3]}]") << 3 << true << qint64(-1);
        QTest::newRow("brackets in strings do not count")
            << QByteArray("[\"[[[[{{{{\", \"\\\"[[[[\", \"\\\\\"]") << 1 << true << qint64(-1);
        QTest::newRow("an escaped quote does not end the string")
            << QByteArray("[\" \\\" [[[ \"]") << 1 << true << qint64(-1);
        QTest::newRow("an escaped backslash ends before the quote")
            << QByteArray("[\" \\\\\", [[1]]]") << 2 << false << qint64(9);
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
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << "JSON parse error at line 1, column 1";
        QTest::newRow("cut") << QByteArray("{\"a\": [1, 2") << "JSON parse error at line 1";
        QTest::newRow("unclosed string") << QByteArray("[\"abc") << "JSON parse error";
        QTest::newRow("trailing text") << QByteArray("[1] x") << "JSON parse error";
        QTest::newRow("invalid UTF-8") << QByteArray("[\"a\xff\"]") << "JSON parse error";
        QTest::newRow("number too large") << QByteArray("[1e999]") << "JSON number overflow";
        QTest::newRow("NUL after the value")
            << QByteArray("{\"a\": 1} \0x", 11) << "JSON parse error at byte 9: syntax error";
    }

    void malformedTextIsAReadError()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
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
