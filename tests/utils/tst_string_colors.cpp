/*
 * Compares the escape sequences StringColors puts around a text, and the reversible escaping that
 * keeps stars and line feeds out of a field. Each group is a table of rows and one test function
 * that runs once per row. The starFix rows are read in both directions, while the unStarFix rows
 * hold fields checked only when decoding.
 */
#include "utils/extensions/string_colors.h"

#include "test_registry.h"
#include <QTest>

class TestStringColors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pens_data()
    {
        QTest::addColumn<QString>("coloured");
        QTest::addColumn<QString>("expected");
        // Code 39 restores just the default foreground, where a full reset would also end other
        // attributes around the text.
        QTest::newRow("red") << StringColors::red("abc") << QStringLiteral("\033[31mabc\033[39m");
        // The pairs nest: bold opens inside the colour and closes first, with 22, before 39 ends
        // the colour.
        QTest::newRow("greenBold")
            << StringColors::greenBold("ok") << QStringLiteral("\033[32m\033[1mok\033[22m\033[39m");
        QTest::newRow("lightBlue")
            << StringColors::lightBlue("x") << QStringLiteral("\033[38;2;0;255;255mx\033[39m");
        QTest::newRow("deepOrange")
            << StringColors::deepOrange("x") << QStringLiteral("\033[38;2;255;87;34mx\033[39m");
        QTest::newRow("lightPink")
            << StringColors::lightPink("x") << QStringLiteral("\033[38;5;176mx\033[39m");
    }
    void pens()
    {
        QFETCH(QString, coloured);
        QFETCH(QString, expected);
        QCOMPARE(coloured, expected);
    }

    void starFix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("all three") << QStringLiteral("a*b^c\nd") << QStringLiteral("a^pb^^c^nd");
        // A text that is exactly "null" gets a marker of its own; as part of a longer word it
        // stays as it is.
        QTest::newRow("null") << QStringLiteral("null") << QStringLiteral("^x");
        QTest::newRow("null inside") << QStringLiteral("nullx") << QStringLiteral("nullx");
        QTest::newRow("empty") << QString() << QString();
        // Doubling the caret keeps a real "^x" apart from the marker for "null".
        QTest::newRow("marker lookalike") << QStringLiteral("^x") << QStringLiteral("^^x");
        QTest::newRow("caret before n") << QStringLiteral("^n") << QStringLiteral("^^n");
        QTest::newRow("trailing caret") << QStringLiteral("a^") << QStringLiteral("a^^");
        QTest::newRow("runs") << QStringLiteral("**^^\n\n") << QStringLiteral("^p^p^^^^^n^n");
        QTest::newRow("unicode") << QStringLiteral("Grüße ✓*") << QStringLiteral("Grüße ✓^p");
    }
    void starFix()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(StringColors::starFix(text), field);
        // The way back must give the text again, so no two texts may share a field.
        QCOMPARE(StringColors::unStarFix(field), text);
        QVERIFY(!field.contains(u'*'));
        QVERIFY(!field.contains(u'\n'));
    }

    void unStarFix_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("line feed") << QStringLiteral("^n") << QStringLiteral("\n");
        QTest::newRow("unknown escape stays") << QStringLiteral("^q") << QStringLiteral("^q");
        QTest::newRow("lone caret at end") << QStringLiteral("a^") << QStringLiteral("a^");
        // Decoding goes left to right: "^^" becomes a caret and the n after it is plain. A second
        // pass would turn the result into a line feed.
        QTest::newRow("one pass") << QStringLiteral("^^n") << QStringLiteral("^n");
    }
    void unStarFix()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QCOMPARE(StringColors::unStarFix(field), text);
    }
};

CORVANE_TEST_GUILESS_MAIN(TestStringColors)
#include "tst_string_colors.moc"
