/*
 * Pins down the text helpers of StringExtension and the indented JSON display of MapEx. Most tests
 * are tables: a _data function fills the rows and the function of the same name runs once for
 * each. The rows lean towards the edges, such as the limits of a 64-bit integer, half-formed
 * escapes, surrogate pairs and block borders. Text that cannot be converted is expected to give an
 * empty optional, to be left out of a list or to stay as it was, not to throw.
 */
#include "utils/extensions/map_ex.h"
#include "utils/extensions/string_extension.h"

#include <QTest>

#include "test_metatypes.h"
#include "test_registry.h"
#include <optional>

using IntList = QList<qint64>;
using MaybeInt = std::optional<qint64>;

class TestTextExtensions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An empty MaybeInt is the answer for text that is not wholly a number in range, so a caller
    // can tell it from a real 0.
    void asInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<MaybeInt>("expected");
        QTest::newRow("blanks around") << QStringLiteral(" 42 ") << MaybeInt(42);
        QTest::newRow("negative") << QStringLiteral("-7") << MaybeInt(-7);
        QTest::newRow("plus") << QStringLiteral("+7") << MaybeInt(7);
        QTest::newRow("hex") << QStringLiteral("0x1F") << MaybeInt(31);
        // The sign comes before the prefix, and either case of the x is accepted: 0X10 is 16,
        // negated to -16.
        QTest::newRow("negative hex") << QStringLiteral("-0X10") << MaybeInt(-16);
        QTest::newRow("decimal point") << QStringLiteral("4.5") << MaybeInt();
        QTest::newRow("empty") << QString() << MaybeInt();
        QTest::newRow("sign only") << QStringLiteral("-") << MaybeInt();
        QTest::newRow("prefix only") << QStringLiteral("0x") << MaybeInt();
        QTest::newRow("hex digit in decimal") << QStringLiteral("12a") << MaybeInt();
        QTest::newRow("inner blank") << QStringLiteral("1 2") << MaybeInt();
        QTest::newRow("largest") << QStringLiteral("9223372036854775807")
                                 << MaybeInt(std::numeric_limits<qint64>::max());
        // The magnitude here is one above the largest qint64, so reading the digits as a positive
        // qint64 and negating afterwards would lose this value.
        QTest::newRow("smallest") << QStringLiteral("-9223372036854775808")
                                  << MaybeInt(std::numeric_limits<qint64>::min());
        QTest::newRow("above range") << QStringLiteral("9223372036854775808") << MaybeInt();
        QTest::newRow("below range") << QStringLiteral("-9223372036854775809") << MaybeInt();
        // Sixteen F digits fill all 64 bits. The value must be refused, not wrapped round to -1.
        QTest::newRow("hex above range") << QStringLiteral("0xFFFFFFFFFFFFFFFF") << MaybeInt();
        QTest::newRow("far above range")
            << QStringLiteral("123456789012345678901234") << MaybeInt();
    }
    void asInt()
    {
        QFETCH(QString, text);
        QFETCH(MaybeInt, expected);
        QCOMPARE(StringExtension::asInt(text), expected);
    }

    void toIntList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<IntList>("expected");
        // Split at the commas this is " 3", " ", "x", "12" and "0x10". The blank and the x are
        // dropped without an error, and the rest go through as 3, 12 and 16.
        QTest::newRow("mixed") << QStringLiteral(" 3, ,x,12,0x10") << IntList{3, 12, 16};
        QTest::newRow("empty") << QString() << IntList{};
        QTest::newRow("order kept") << QStringLiteral("75,25,-1") << IntList{75, 25, -1};
    }
    void toIntList()
    {
        QFETCH(QString, text);
        QFETCH(IntList, expected);
        QCOMPARE(StringExtension::toIntList(text), expected);
    }

    // One table serves three helpers; the kind column picks which of them a row is for.
    void conversions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Only the angle brackets and the ampersand are replaced; both sorts of quote stay as they
        // are.
        QTest::newRow("html") << "html" << QStringLiteral("<b>\"Tom & Jerry\"</b> 'x'")
                              << QStringLiteral("&lt;b&gt;\"Tom &amp; Jerry\"&lt;/b&gt; 'x'");
        // Escaping does not look for entities already there, so applying it twice changes the text
        // twice.
        QTest::newRow("html entity escaped again")
            << "html" << QStringLiteral("&amp;") << QStringLiteral("&amp;amp;");
        // Exactly two hex digits belong to an escape: 41 gives "A" and the b after it is ordinary
        // text.
        QTest::newRow("hex") << "hex" << QStringLiteral("\\x41b") << QStringLiteral("Ab");
        QTest::newRow("hex lower case")
            << "hex" << QStringLiteral("a\\xe9\\x2A") << QStringLiteral("a\u00e9*");
        // An escape without two valid digits is left whole, backslash included, and so is one cut
        // off by the end of the text.
        QTest::newRow("hex not two digits")
            << "hex" << QStringLiteral("\\x4g") << QStringLiteral("\\x4g");
        QTest::newRow("hex at end") << "hex" << QStringLiteral("a\\x4") << QStringLiteral("a\\x4");
        QTest::newRow("hex upper X") << "hex" << QStringLiteral("\\X41") << QStringLiteral("\\X41");
        QTest::newRow("capitalize")
            << "cap" << QStringLiteral("monday") << QStringLiteral("Monday");
        QTest::newRow("capitalize empty") << "cap" << QString() << QString();
        QTest::newRow("capitalize accent")
            << "cap" << QStringLiteral("élan") << QStringLiteral("Élan");
        QTest::newRow("capitalize done") << "cap" << QStringLiteral("Mo") << QStringLiteral("Mo");
    }
    void conversions()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // A kind other than html or hex falls through to capitalize, so a new kind needs its own
        // branch here.
        if (kind == u"html")
            QCOMPARE(StringExtension::htmlEscaped(text), expected);
        else if (kind == u"hex")
            QCOMPARE(StringExtension::fixHex(text), expected);
        else
            QCOMPARE(StringExtension::capitalize(text), expected);
    }

    // The limit and the reported length count UTF-16 units, as QString does. In the last row "a",
    // the two halves and "b" make 4, and a limit of 2 falls back to 1 so as not to split the pair.
    void excerpt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << QStringLiteral("abc") << 5 << QStringLiteral("abc");
        QTest::newRow("exactly the limit")
            << QStringLiteral("abcde") << 5 << QStringLiteral("abcde");
        // The number is the length of the whole text, not of the part cut off, and the limit does
        // not cover the ellipsis or the note.
        QTest::newRow("cut, with the length")
            << QStringLiteral("abcdef") << 3 << QStringLiteral("abc\u2026 (6 characters)");
        QTest::newRow("the length grouped")
            << QString(1234, u'x') << 2 << QStringLiteral("xx\u2026 (1,234 characters)");
        // "a" then a character outside the basic plane (two halves): never one half alone.
        QTest::newRow("not between the halves of a pair")
            << QStringLiteral("a\U0001F600b") << 2 << QStringLiteral("a\u2026 (4 characters)");
    }
    void excerpt()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        QCOMPARE(StringExtension::excerpt(text, limit), expected);
    }

    // Where a text changed, as assistive technology is told of an edit: at the edges of the
    // blocks the comparison takes at once and between them, in a text several blocks long.
    void differenceBetween_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("sameStart");
        QTest::addColumn<int>("sameEnd");
        QString text;
        // The loop stops at 3019 characters. The line numbers make the lines differ, so a
        // comparison that slipped by a line would not match by accident.
        for (int i = 0; text.size() < 3000; ++i)
            text += QStringLiteral("line %1 of the memo\n").arg(i);
        // The "#" occurs nowhere in the text, so it can match neither neighbour and the expected
        // place of the edit is unambiguous.
        const auto inserted = [&text](int at) {
            return QString(text).insert(at, QStringLiteral("#"));
        };
        // For equal texts the whole length counts as start and nothing is left for the end: the
        // two counts never cover the same character twice.
        QTest::newRow("the same") << text << text << int(text.size()) << 0;
        QTest::newRow("both empty") << QString() << QString() << 0 << 0;
        QTest::newRow("typed first") << text << inserted(0) << 0 << int(text.size());
        QTest::newRow("typed last") << text << inserted(text.size()) << int(text.size()) << 0;
        // These offsets lie just before, on and just after multiples of 1024.
        for (int at : {1023, 1024, 1025, 2048, 2049}) {
            // Inserting at 1024 leaves 1024 characters alike before and 3019 - 1024 = 1995 after.
            // Taking one out there leaves 1994 after, as the removed character belongs to neither
            // side.
            QTest::addRow("typed at %d", at) << text << inserted(at) << at << int(text.size()) - at;
            QTest::addRow("taken out at %d", at)
                << text << QString(text).remove(at, 1) << at << int(text.size()) - at - 1;
        }
        QTest::newRow("a block replaced across an edge")
            << text << QString(text).replace(1000, 100, QString(100, u'x')) << 1000
            << int(text.size()) - 1100;
        // A run of one character: the start alike is taken first.
        QTest::newRow("one more of a run")
            << QString(2000, u'a') << QString(2001, u'a') << 2000 << 0;
        QTest::newRow("all replaced") << QStringLiteral("abc") << QStringLiteral("xyz") << 0 << 0;
    }
    void differenceBetween()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, sameStart);
        QFETCH(int, sameEnd);
        const StringExtension::TextDifference found =
            StringExtension::differenceBetween(before, after);
        QCOMPARE(found.sameStart, sameStart);
        QCOMPARE(found.sameEnd, sameEnd);
    }

    void encoded()
    {
        // The keys stand as b, a, e on purpose: the display must keep the order of insertion, and
        // sorting would put a first. An empty object stays on one line.
        const Json map = Json::parse(R"({"b": 1, "a": {"list": [1, 2.5], "t": "x"}, "e": {}})");
        QCOMPARE(MapEx::encoded(map), QStringLiteral("{\n"
                                                     "  \"b\": 1,\n"
                                                     "  \"a\": {\n"
                                                     "    \"list\": [\n"
                                                     "      1,\n"
                                                     "      2.5\n"
                                                     "    ],\n"
                                                     "    \"t\": \"x\"\n"
                                                     "  },\n"
                                                     "  \"e\": {}\n"
                                                     "}"));
        // Broken UTF-8 in a value must not turn the display into a failure.
        Json broken = Json::object();
        // The byte 0xFF occurs in no valid UTF-8, so it is shown as the replacement character
        // while the "a" before it is kept.
        broken["k"] = std::string("a\xff");
        QCOMPARE(MapEx::encoded(broken), QStringLiteral("{\n  \"k\": \"a\uFFFD\"\n}"));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestTextExtensions)
#include "tst_text_extensions.moc"
