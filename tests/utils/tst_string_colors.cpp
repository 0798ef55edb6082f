#include "utils/extensions/string_colors.h"

#include <QTest>

class TestStringColors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pens_data()
    {
        QTest::addColumn<QString>("coloured");
        QTest::addColumn<QString>("expected");
        QTest::newRow("red") << StringColors::red("abc") << QStringLiteral("\033[31mabc\033[39m");
        QTest::newRow("greenBold") << StringColors::greenBold("ok")
                                   << QStringLiteral("\033[32m\033[1mok\033[22m\033[39m");
        QTest::newRow("lightBlue") << StringColors::lightBlue("x")
                                   << QStringLiteral("\033[38;2;0;255;255mx\033[39m");
        QTest::newRow("deepOrange") << StringColors::deepOrange("x")
                                    << QStringLiteral("\033[38;2;255;87;34mx\033[39m");
        QTest::newRow("lightPink") << StringColors::lightPink("x")
                                   << QStringLiteral("\033[38;5;176mx\033[39m");
    }
    void pens()
    {
        QFETCH(QString, coloured);
        QFETCH(QString, expected);
        QCOMPARE(coloured, expected);
    }
};

QTEST_GUILESS_MAIN(TestStringColors)
#include "tst_string_colors.moc"
