/*
 * Checks the block reader against hand-written text and against what RebolTools writes. Data
 * tables pair a text with the JSON it should give, or list texts that must be refused with
 * BlockReadError. Three entry points are covered: read() takes exactly one value, readArgs() takes
 * the inside of a list, and readArgsObject() folds such a list into an object. Results are mostly
 * compared with sameValue(), because plain equality of Json treats 2 and 2.0 as equal.
 */
#include "support/block_reader.h"
#include "support/json_print.h"
#include "utils/extensions/json_reader.h"
#include "utils/rebol_tools.h"

#include "test_registry.h"
#include <QTest>

using namespace BlockReader;

class TestBlockReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected"); // JSON text
        QTest::newRow("integer") << "12345" << QByteArray("12345");
        QTest::newRow("negative") << "-3" << QByteArray("-3");
        // This is 2^64 - 1, too big for a signed 64-bit integer, so the reader has to fall back to
        // an unsigned one rather than to a float.
        QTest::newRow("big unsigned")
            << "18446744073709551615" << QByteArray("18446744073709551615");
        QTest::newRow("float") << "2.5" << QByteArray("2.5");
        // Has to stay a float: read as the integer 2, it would fail sameValue() though == would
        // accept it.
        QTest::newRow("whole float") << "2.0" << QByteArray("2.0");
        QTest::newRow("exponent") << "1e+20" << QByteArray("1e20");
        QTest::newRow("booleans and none")
            << "[ #[true] #[false] #[none] ]" << QByteArray("[true,false,null]");
        // Plain literals where moc would trip: it reads raw strings as ordinary ones.
        QTest::newRow("escapes") << "\"say ^\"hi^\"^^ a^/b^Mc^@d\te\""
                                 << QByteArray("\"say \\\"hi\\\"^ a\\nb\\rc\\u0000d\\te\"");
        // The expected side spells out the UTF-8 bytes, "ë" being C3 AB; the blank that follows
        // also ends the hex escape.
        QTest::newRow("non-ASCII") << QStringLiteral("\"Zoë 日本\"")
                                   << QByteArray("\"Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC\"");
        QTest::newRow("empty list") << "[   ]" << QByteArray("[]");
        QTest::newRow("nested lists")
            << "[  1 [  2 [   ]  ] \"x\"  ]" << QByteArray(R"([1,[2,[]],"x"])");
        QTest::newRow("object") << R"(#[object! [ channelType: 2 uid: 17 n: [  1 2  ] ]])"
                                << QByteArray(R"({"channelType":2,"uid":17,"n":[1,2]})");
        QTest::newRow("empty object") << "#[object! [ ]]" << QByteArray("{}");
        QTest::newRow("object in object") << R"(#[object! [ a: #[object! [ b: "x" ]] c: #[none] ]])"
                                          << QByteArray(R"({"a":{"b":"x"},"c":null})");
        // A bare word becomes an object with the key "#word!", which keeps dummy apart from the
        // string "dummy".
        QTest::newRow("gateway header") << R"(["TH" 3 "PageUID" dummy "token" "t-1"])"
                                        << QByteArray("[\"TH\",3,\"PageUID\",{\"#word!\":"
                                                      "\"dummy\"},\"token\",\"t-1\"]");
        // Brackets and quotes end a token by themselves, so values may touch.
        QTest::newRow("no spaces needed") << R"(["a"[1]"b"])" << QByteArray(R"(["a",[1],"b"])");
        // The deepest nesting still accepted; one level more is refused in
        // rejectsWhatTheEncoderNeverWrites.
        QTest::newRow("as deep as the client reads JSON")
            << QString(jsonMaxDepth, u'[') + QString(jsonMaxDepth, u']')
            << QByteArray(jsonMaxDepth, '[') + QByteArray(jsonMaxDepth, ']');
    }
    void readsValues()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        const Json value = read(text);
        const Json want = Json::parse(expected.toStdString());
        QVERIFY2(sameValue(value, want), value.dump().c_str());
    }

    void readsArgs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        // Argument text has no brackets of its own, so nothing at all is an empty list here,
        // whereas read() refuses an empty text.
        QTest::newRow("empty text") << "" << QByteArray("[]");
        QTest::newRow("three blanks") << "   " << QByteArray("[]");
        // Keys and values stay a flat list in readArgs(); pairing them up is left to
        // readArgsObject().
        QTest::newRow("flattened map") << R"(  "type" "home" "list" [  1 2  ]  )"
                                       << QByteArray(R"(["type","home","list",[1,2]])");
        QTest::newRow("marked map")
            << R"(  "channel-obj" #[object! [ channelType: 2 uid: 17 ]] "last-msg-id" 5  )"
            << QByteArray(R"(["channel-obj",{"channelType":2,"uid":17},"last-msg-id",5])");
        QTest::newRow("object alone") << R"(#[object! [ a: "x" ]])" << QByteArray(R"([{"a":"x"}])");
    }
    void readsArgs()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        const Json value = readArgs(text);
        QVERIFY2(sameValue(value, Json::parse(expected.toStdString())), value.dump().c_str());
    }

    void rejectsWhatTheEncoderNeverWrites_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        // One text holds one value for read(); anything but blanks after it is an error.
        QTest::newRow("two values") << "1 2";
        QTest::newRow("unclosed list") << "[ 1 2";
        QTest::newRow("stray bracket") << "]";
        QTest::newRow("unclosed string") << "\"abc";
        QTest::newRow("unknown escape") << "\"a^-b\"";
        QTest::newRow("caret at end") << "\"a^";
        // A line feed must be written as ^/ inside a string, though a raw tab is accepted, as the
        // "escapes" row of readsValues shows.
        QTest::newRow("raw line feed") << "\"a\nb\"";
        QTest::newRow("unknown construct") << "#[maybe]";
        QTest::newRow("object without key") << "#[object! [ 1 ]]";
        // A repeated key is an error; neither the first nor the last value wins.
        QTest::newRow("object key twice") << "#[object! [ a: 1 a: 2 ]]";
        QTest::newRow("object not closed") << "#[object! [ a: 1 ]";
        QTest::newRow("set-word outside object") << "[ a: 1 ]";
        QTest::newRow("hash word") << "#true";
        // Nesting past the client's limit for JSON: refused before the reader's recursion
        // exhausts the stack.
        QTest::newRow("lists one deeper than the client reads JSON")
            << QString(jsonMaxDepth + 1, u'[') + QString(jsonMaxDepth + 1, u']');
        // Deep enough that a reader recursing once per level could run out of stack instead of
        // throwing.
        QTest::newRow("lists 200,000 deep") << QString(200000, u'[') + QString(200000, u']');
        // The same for maps, whose nesting has to count towards the limit just as that of lists
        // does.
        QTest::newRow("maps 200,000 deep") << QStringLiteral("#[object! [ a: ").repeated(200000) +
                                                  QStringLiteral("1") +
                                                  QStringLiteral(" ]]").repeated(200000);
    }
    void rejectsWhatTheEncoderNeverWrites()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(BlockReadError, read(text));
    }

    void foldsPairs()
    {
        QCOMPARE(readArgsObject(R"(  "from" 5 "list" [  1 2  ] "x" #[none]  )"),
                 Json::parse(R"({"from":5,"list":[1,2],"x":null})"));
        // Three items: the key "b" is left without a value.
        QVERIFY_THROWS_EXCEPTION(BlockReadError, readArgsObject(R"(  "a" 1 "b"  )"));
        // An even count is not enough, as keys must be strings.
        QVERIFY_THROWS_EXCEPTION(BlockReadError, readArgsObject("  1 2  "));
    }

    // What the encoder writes reads back as the value it was given.
    void readsTheEncodersOutputBack_data()
    {
        QTest::addColumn<QByteArray>("value"); // JSON text
        QTest::newRow("scalars") << QByteArray(R"([1,-3,2.5,2.0,true,false,null,"x"])");
        // The doubled backslashes leave escapes for Json::parse to resolve, so the encoder is
        // given a real carriage return, line feed, NUL and tab.
        QTest::newRow("escapes") << QByteArray("\"^ \\\" \\r \\n \\u0000 \\t \u00eb\"");
        QTest::newRow("nested lists") << QByteArray(R"([[],[[1]],["a",[2.0]]])");
        QTest::newRow("object") << QByteArray(R"({"a":{"b":[1,{"c":null}]},"d":"e"})");
        QTest::newRow("empty object") << QByteArray("{}");
    }
    void readsTheEncodersOutputBack()
    {
        QFETCH(QByteArray, value);
        const Json original = Json::parse(value.toStdString());
        const QString written = RebolTools::toRebol(original);
        QVERIFY2(sameValue(read(written), original), qPrintable(written));

        // With the "#object!" mark, toArgs() writes the object as a single argument instead of
        // flattening it. The mark itself is not written, so what comes back is a list holding the
        // unmarked original; the copy keeps the original clean for that comparison.
        if (original.is_object()) {
            Json marked = original;
            marked["#object!"] = true;
            QVERIFY(sameValue(readArgs(RebolTools::toArgs(marked)), Json::array({original})));
        }
    }

    void readsFlattenedArgumentsAsPairs()
    {
        const Json args = Json::parse(R"({"from":5,"rate":2.0,"ids":[1,2],"x":null,"t":"a b"})");
        // Without the mark the object is written as alternating keys and values, which
        // readArgsObject() folds back; "rate" must still be a float afterwards.
        QVERIFY(sameValue(readArgsObject(RebolTools::toArgs(args)), args));
    }

    void sameValueTellsIntegersFromFloats()
    {
        QVERIFY(Json(2) == Json(2.0)); // why sameValue exists
        QVERIFY(!sameValue(Json(2), Json(2.0)));
        // The difference has to be found inside containers too, not just between bare numbers.
        QVERIFY(!sameValue(Json::parse(R"({"a":[1]})"), Json::parse(R"({"a":[1.0]})")));
        // The order of keys counts: the same two pairs the other way round are not the same value.
        QVERIFY(!sameValue(Json::parse(R"({"a":1,"b":2})"), Json::parse(R"({"b":2,"a":1})")));
        QVERIFY(sameValue(Json::parse(R"({"a":[1,2.5,"x",null]})"),
                          Json::parse(R"({"a":[1,2.5,"x",null]})")));
        // word() makes the marked form that read() gives for a bare word; a plain string of the
        // same letters is no word.
        QVERIFY(isWord(word("dummy")));
        QVERIFY(!isWord(Json("dummy")));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestBlockReader)
#include "tst_block_reader.moc"
