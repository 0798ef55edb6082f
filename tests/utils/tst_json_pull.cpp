#include "utils/extensions/json_pull.h"
#include "utils/extensions/json_reader.h"

#include "test_registry.h"
#include <QTest>

#include <algorithm>
#include <functional>

// The value-by-value reader takes what readJson takes and reads the same values; its walk
// through objects and arrays hands out keys and values in text order.
class TestJsonPull : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsWhatReadJsonReads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("nested") << QByteArray(R"({"b": [1, 1.0, "x"], "a": {"n": null}})");
        QTest::newRow("kinds of numbers")
            << QByteArray("[0, -0, 7, -7, 18446744073709551615, 18446744073709551616, "
                          "-9223372036854775808, -9223372036854775809, 1.5, -0.0, 2e3, "
                          "1E-2, 1e-400, 123456789012345678901234567890]");
        // (Written without a raw string: moc misreads one that holds escaped quotes.)
        QTest::newRow("escapes") << QByteArray("[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\", "
                                               "\"\\u00e9\\u20ac\\ud83d\\ude00\"]");
        QTest::newRow("utf-8") << QByteArray("[\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"]");
        QTest::newRow("repeated key: first place, last value")
            << QByteArray(R"({"a": 1, "b": 2, "a": [3]})");
        QTest::newRow("byte-order mark and white space")
            << QByteArray("\xef\xbb\xbf \t\r\n {\"k\" : true } \n");
        QTest::newRow("escaped key") << QByteArray(R"({"k\u0041": "v\u0042", "x": "y"})");
        QTest::newRow("scalar") << QByteArray("\"just text\"");
        QTest::newRow("empty containers") << QByteArray(R"({"a": {}, "b": [], "c": [[]]})");
    }

    void readsWhatReadJsonReads()
    {
        QFETCH(QByteArray, text);
        const Json expected = readJson(text);
        JsonPull json(std::string_view(text.constData(), std::size_t(text.size())));
        const Json read = json.readValue();
        json.finish();
        // The printed forms keep apart what == does not: integer from real, key order.
        QCOMPARE(read.dump(), expected.dump());
    }

    void refusesWhatReadJsonRefuses_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("offset"); // where the reader stops

        QTest::newRow("empty") << QByteArray("") << qint64(0);
        QTest::newRow("trailing comma in an array") << QByteArray("[1,]") << qint64(3);
        QTest::newRow("trailing comma in an object") << QByteArray(R"({"a":1,})") << qint64(7);
        QTest::newRow("missing colon") << QByteArray(R"({"a" 1})") << qint64(5);
        QTest::newRow("leading zero") << QByteArray("[01]") << qint64(2);
        QTest::newRow("point without digits") << QByteArray("[1.]") << qint64(3);
        QTest::newRow("bare minus") << QByteArray("-") << qint64(1);
        QTest::newRow("number overflow") << QByteArray("[1e400]") << qint64(1);
        QTest::newRow("unclosed text") << QByteArray("[\"abc") << qint64(5);
        QTest::newRow("control character in a text") << QByteArray("[\"a\nb\"]") << qint64(3);
        QTest::newRow("bad escape") << QByteArray(R"(["\x"])") << qint64(4);
        QTest::newRow("lone low surrogate") << QByteArray(R"(["\udc00"])") << qint64(8);
        QTest::newRow("high surrogate alone") << QByteArray(R"(["\ud800x"])") << qint64(8);
        QTest::newRow("encoded surrogate") << QByteArray("[\"\xed\xa0\x80\"]") << qint64(2);
        QTest::newRow("overlong encoding") << QByteArray("[\"\xc0\xaf\"]") << qint64(2);
        QTest::newRow("cut sequence") << QByteArray("[\"\xe2\x82\"]") << qint64(2);
        QTest::newRow("text after the value") << QByteArray("[1] 2") << qint64(4);
        // The parser under readJson takes a NUL for the end of the text: none may stand after
        // the value, whatever follows it.
        const QByteArray answer = R"({"returncode":"success","data":"before-nul"})";
        QTest::newRow("NUL and text after the value")
            << answer + QByteArray("\0garbage", 8) << qint64(answer.size());
        QTest::newRow("NUL after the value") << QByteArray("[1]\0", 4) << qint64(3);
        QTest::newRow("NUL after white space") << QByteArray("7 \n\0 ", 5) << qint64(3);
        QTest::newRow("NUL after a NUL") << QByteArray("\"a\"\0\0", 5) << qint64(3);
        QTest::newRow("NUL instead of a value") << QByteArray("\0[1]", 4) << qint64(0);
        QTest::newRow("NUL between values") << QByteArray("[1,\0 2]", 7) << qint64(3);
        QTest::newRow("bad literal") << QByteArray("[nul]") << qint64(1);
        QTest::newRow("too deep") << QByteArray::fromStdString(std::string(513, '['))
                                  << qint64(jsonMaxDepth);
    }

    void refusesWhatReadJsonRefuses()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, offset);
        const std::string_view view(text.constData(), std::size_t(text.size()));
        QVERIFY_THROWS_EXCEPTION(JsonReadError, readJson(view));
        try {
            JsonPull json(view);
            json.readValue();
            json.finish();
            QFAIL("the text was taken");
        } catch (const JsonReadError &error) {
            QCOMPARE(qint64(error.offset()), offset);
            QVERIFY2(QByteArray(error.what()).startsWith("JSON "), error.what());
        }
        // Skipping refuses it too.
        QVERIFY_THROWS_EXCEPTION(JsonReadError, [&view] {
            JsonPull json(view);
            json.skip();
            json.finish();
        }());
    }

    // A reader walks an object member by member and skips what it does not want; a key read
    // from an escaped text stays valid until the value is read.
    void walksMembers()
    {
        const std::string text = R"({"skip": {"deep": [1, {"x": "y"}]}, "n\u0061me": "Ann",
                                     "list": [1, 2.5, "three"], "flag": false})";
        JsonPull json(text);
        json.beginObject();
        QStringList keys;
        QString name;
        QList<double> numbers;
        QString third;
        bool flag = true;
        for (std::string_view key; json.nextMember(key);) {
            keys << QString::fromUtf8(key.data(), qsizetype(key.size()));
            if (key == "name") {
                QCOMPARE(json.peek(), JsonPull::Kind::string);
                const std::string_view value = json.readString();
                name = QString::fromUtf8(value.data(), qsizetype(value.size()));
            } else if (key == "list") {
                json.beginArray();
                while (json.nextElement()) {
                    if (json.peek() == JsonPull::Kind::number) {
                        numbers << json.readNumber().get<double>();
                    } else {
                        const std::string_view value = json.readString();
                        third = QString::fromUtf8(value.data(), qsizetype(value.size()));
                    }
                }
            } else if (key == "flag") {
                flag = json.readBool();
            } else {
                json.skip();
            }
        }
        json.finish();
        QCOMPARE(keys, (QStringList{"skip", "name", "list", "flag"}));
        QCOMPARE(name, QString("Ann"));
        QCOMPARE(numbers, (QList<double>{1, 2.5}));
        QCOMPARE(third, QString("three"));
        QCOMPARE(flag, false);
    }

    // A reader that gives up inside a value goes on after it, wherever it stopped, and never
    // reads again what it has read: a failure given up at every level of a deep tree would
    // otherwise read the tree once per level.
    void skipsTheRestOfAValue_data()
    {
        QTest::addColumn<int>("steps"); // how far the reader gets into the value
        QTest::newRow("not begun") << 0;
        QTest::newRow("inside the object") << 1;
        QTest::newRow("after a key") << 2;
        QTest::newRow("after a member") << 3;
        QTest::newRow("inside a nested array") << 4;
        QTest::newRow("before an element") << 5;
        QTest::newRow("after an element") << 6;
        QTest::newRow("read whole") << 7;
    }
    void skipsTheRestOfAValue()
    {
        QFETCH(int, steps);
        std::string text = R"({"v": {"a": "x", "b": [1, {"c": 2}], "d": null}, "w": 5})";
        JsonPull json(text);
        json.beginObject();
        std::string_view key;
        QVERIFY(json.nextMember(key));
        const JsonPull::Mark start = json.mark();
        const std::function<void()> stepsOf[] = {
            [&] { json.beginObject(); },
            [&] { QVERIFY(json.nextMember(key)); },
            [&] { json.skip(); },
            [&] {
                QVERIFY(json.nextMember(key));
                json.beginArray();
            },
            [&] { QVERIFY(json.nextElement()); },
            [&] { json.skip(); },
            [&] {
                while (json.nextElement())
                    json.skip();
                while (json.nextMember(key))
                    json.skip();
            },
        };
        for (int i = 0; i < steps; ++i)
            stepsOf[i]();
        // What was read is made unreadable: passing over it again would fail.
        const std::size_t from = std::size_t(start.pos - text.data());
        std::fill(text.begin() + std::ptrdiff_t(from), text.begin() + std::ptrdiff_t(json.offset()),
                  '#');
        json.skipRest(start);
        QVERIFY(json.nextMember(key));
        QCOMPARE(std::string(key), std::string("w"));
        QCOMPARE(json.readNumber().get<int>(), 5);
        QVERIFY(!json.nextMember(key));
        json.finish();
    }

    // What is passed over is read as strictly as anything else.
    void skippedRestMustBeJson()
    {
        const std::string text = R"({"v": [1, 2 3], "w": 5})";
        JsonPull json(text);
        json.beginObject();
        std::string_view key;
        QVERIFY(json.nextMember(key));
        const JsonPull::Mark start = json.mark();
        json.beginArray();
        QVERIFY(json.nextElement());
        QVERIFY_THROWS_EXCEPTION(JsonReadError, json.skipRest(start));
    }

    // A reader that looks ahead comes back to where it was.
    void marksAndRestores()
    {
        const std::string text = R"([{"a": 1, "type": "X", "c": [2]}, 3])";
        JsonPull json(text);
        json.beginArray();
        QVERIFY(json.nextElement());
        const JsonPull::Mark mark = json.mark();
        json.beginObject();
        std::string_view key;
        QVERIFY(json.nextMember(key));
        json.skip();
        QVERIFY(json.nextMember(key));
        QCOMPARE(std::string(key), std::string("type"));
        json.restore(mark);
        QCOMPARE(json.readValue().dump(), std::string(R"({"a":1,"type":"X","c":[2]})"));
        QVERIFY(json.nextElement());
        QCOMPARE(json.readNumber().get<int>(), 3);
        QVERIFY(!json.nextElement());
        json.finish();
    }
};

CORVANE_TEST_GUILESS_MAIN(TestJsonPull)
#include "tst_json_pull.moc"
