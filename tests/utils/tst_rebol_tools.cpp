/*
 * Pins the Rebol text that RebolTools writes for JSON values, down to the blanks. toArgs writes a
 * top-level map or list without outer brackets, toRebol writes one complete value, and toArray
 * turns maps into flat lists of keys and values down to a given depth. A map appears either
 * flattened, with quoted keys, or in the object form, with bare keys followed by colons; the tests
 * fix which form applies where, and that keys unfit for the bare form are refused.
 */
#include "utils/rebol_tools.h"

#include <QTest>

#include "test_metatypes.h"
#include "test_registry.h"
#include <stdexcept>

namespace {

// Adds the two blanks that toArgs puts on each side of a non-empty argument list.
QString blanks(const QString &inner)
{
    return QStringLiteral("  ") + inner + QStringLiteral("  ");
}

} // namespace

class TestRebolTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void toArgs_data()
    {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("expected");

        QTest::newRow("null") << Json() << QString();
        // Three blanks in all, so blanks("") would not do here: it gives four.
        QTest::newRow("empty map") << Json::object() << QStringLiteral("   ");
        QTest::newRow("empty list") << Json::array() << QStringLiteral("   ");
        QTest::newRow("map with list") << Json::parse(R"({"type": "home", "list": [1, 2]})")
                                       << blanks(R"("type" "home" "list" [  1 2  ])");
        // The caret is the escape sign of Rebol text: a quote becomes ^", a caret ^^, a line feed
        // ^/ and a carriage return ^M.
        QTest::newRow("escapes") << Json::array({"say \"hi\"^", "a\nb\rc"})
                                 << blanks(R"("say ^"hi^"^^" "a^/b^Mc")");
        // The explicit length 5 keeps the bytes after the NUL, which a plain literal would lose.
        // The NUL is written as ^@, while the tab stays as it is.
        QTest::newRow("nul and tab")
            << Json(Json::array({std::string("a\0b\tc", 5)})) << blanks("\"a^@b\tc\"");
        QTest::newRow("non-ascii unchanged")
            << Json::array({"Grüße ✓"}) << blanks(QStringLiteral("\"Grüße ✓\""));
        QTest::newRow("booleans and none")
            << Json::parse(R"({"flag": true, "off": false, "x": null})")
            << blanks("\"flag\" #[true] \"off\" #[false] \"x\" #[none]");
        // A map directly under a map becomes a bracketed list of key and value, with its key still
        // quoted. The next two rows show what leads to the object form instead: the marker, or
        // standing inside a list.
        QTest::newRow("nested map flattened")
            << Json::parse(R"({"a": {"b": 1}})") << blanks(R"("a" [  "b" 1  ])");
        // The "#object!" entry selects the form and is itself left out of the output.
        QTest::newRow("marked map inside map")
            << Json::parse(
                   "{\"channel-obj\": {\"#object!\": true, \"channelType\": 2, \"uid\": 17},"
                   R"("last-msg-id": 5})")
            << blanks("\"channel-obj\" #[object! [ channelType: 2 uid: 17 ]] \"last-msg-id\" 5");
        QTest::newRow("map inside list") << Json::parse(R"([{"a": "x", "n": [1, 2]}])")
                                         << blanks("#[object! [ a: \"x\" n: [  1 2  ] ]]");
        QTest::newRow("numbers") << Json::parse(
                                        R"({"id": 42, "rate": 2.5, "whole": 2.0, "neg": -3})")
                                 << blanks(R"("id" 42 "rate" 2.5 "whole" 2.0 "neg" -3)");
        QTest::newRow("number key") << Json::object({{"5", "five"}}) << blanks(R"("5" "five")");
        // The marker counts when it is true; with false the map is flattened and the entry is
        // written like the others.
        QTest::newRow("marker false is an ordinary entry")
            << Json::parse("{\"#object!\": false, \"a\": 1}")
            << blanks("\"#object!\" #[false] \"a\" 1");
        // The object form stands as one value, so the surrounding blanks of a flattened list are
        // absent.
        QTest::newRow("marked top-level map keeps object form")
            << Json::object({{"#object!", true}, {"uid", "u\"1"}})
            << QStringLiteral("#[object! [ uid: \"u^\"1\" ]]");
        QTest::newRow("marker alone")
            << Json::parse("{\"#object!\": true}") << QStringLiteral("#[object! [ ]]");
        QTest::newRow("nested lists")
            << Json::parse("[[1, []], \"x\"]") << blanks(R"([  1 [   ]  ] "x")");
    }
    void toArgs()
    {
        QFETCH(Json, input);
        QFETCH(QString, expected);
        QCOMPARE(RebolTools::toArgs(input), expected);
    }

    void toRebol_data()
    {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << Json(12345) << QStringLiteral("12345");
        QTest::newRow("null") << Json() << QStringLiteral("#[none]");
        // 2^64 - 1 does not fit a signed 64-bit integer and would come out as -1 if it were read
        // as one.
        QTest::newRow("big unsigned")
            << Json(18446744073709551615ULL) << QStringLiteral("18446744073709551615");
        QTest::newRow("min int") << Json(std::numeric_limits<std::int64_t>::min())
                                 << QStringLiteral("-9223372036854775808");
        QTest::newRow("float round trip") << Json(0.1) << QStringLiteral("0.1");
        // The point has to survive, or the value would read back as an integer.
        QTest::newRow("negative float") << Json(-2.0) << QStringLiteral("-2.0");
        QTest::newRow("not a number") << Json(std::nan("")) << QStringLiteral("#[none]");
        QTest::newRow("text") << Json("^") << QStringLiteral("\"^^\"");
        // Unlike toArgs, toRebol uses the object form for unmarked maps too, at the top and
        // further down.
        QTest::newRow("unmarked map")
            << Json::parse(R"({"a": {"b": [true]}})")
            << QStringLiteral("#[object! [ a: #[object! [ b: [  #[true]  ] ]] ]]");
    }
    void toRebol()
    {
        QFETCH(Json, input);
        QFETCH(QString, expected);
        QCOMPARE(RebolTools::toRebol(input), expected);
    }

    void toArray()
    {
        const Json inner = Json::parse(R"({"b": 1})");
        const Json map = Json::parse(R"({"a": {"b": 1}, "l": [{"c": 2}]})");
        // Depth 0 leaves inner maps alone; they are then written in the object form.
        QCOMPARE(RebolTools::toArray(map, 0),
                 Json::array({"a", inner, "l", Json::parse(R"([{"c": 2}])")}));
        // One level deeper, the map under "a" becomes ["b", 1], but the map inside the list "l" is
        // still left as a map.
        QCOMPARE(RebolTools::toArray(map, 1),
                 Json::array({"a", Json::array({"b", 1}), "l", Json::parse(R"([{"c": 2}])")}));
        QCOMPARE(RebolTools::toRebol(RebolTools::toArray(map, 0)),
                 QStringLiteral("[  \"a\" #[object! [ b: 1 ]] \"l\" [  #[object! [ c: 2 ]]  ]  ]"));
        const Json marked = Json::parse("{\"#object!\": true, \"x\": 1}");
        // The marker protects a map from being flattened, however much depth is allowed.
        QCOMPARE(RebolTools::toArray(marked, 5), marked);
        // toPairs keeps the outer brackets that toArgs leaves off.
        QCOMPARE(RebolTools::toPairs(Json::parse(R"({"k": "v"})")),
                 QStringLiteral(R"([  "k" "v"  ])"));
    }

    void keyOrderKept()
    {
        // The keys go in neither sorted nor reverse order, so sorting anywhere on the way would
        // show up.
        Json map = Json::object();
        map["z"] = 1;
        map["a"] = 2;
        map["m"] = 3;
        QCOMPARE(RebolTools::toArgs(map), blanks(R"("z" 1 "a" 2 "m" 3)"));
    }

    void failures()
    {
        // Arguments have to come from a map, a list or null; a lone text or number is refused
        // rather than wrapped in a list.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, RebolTools::toArgs(Json("text")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, RebolTools::toArgs(Json(5)));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, RebolTools::toArray(Json(true), 3));
    }

    // A bare object key must not be able to close the object or smuggle in values.
    void objectKeysAreWords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("blank") << QStringLiteral("a b");
        // Written bare, this key would end the object at its first brackets and leave "evil"
        // standing as a value of its own.
        QTest::newRow("bracket") << QStringLiteral("x]] \"evil\" [[");
        QTest::newRow("quote") << QStringLiteral("a\"");
        QTest::newRow("colon") << QStringLiteral("a:");
        // An empty key would leave a colon with no word in front of it.
        QTest::newRow("empty") << QString();
        QTest::newRow("leading digit") << QStringLiteral("1a");
    }
    void objectKeysAreWords()
    {
        QFETCH(QString, key);
        Json object = Json::object();
        object[key.toStdString()] = 1;
        // The list around the map matters: it brings about the object form, where the key would
        // stand bare.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, RebolTools::toArgs(Json::array({object})));
        // Flattened, the same key is only quoted text.
        Json flat = Json::object();
        flat[key.toStdString()] = 1;
        // The expected start is the two leading blanks and the opening quote of the key, so the
        // key was accepted as text.
        QVERIFY(RebolTools::toArgs(flat).startsWith(QStringLiteral("  \"")));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestRebolTools)
#include "tst_rebol_tools.moc"
