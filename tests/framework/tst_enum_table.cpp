/*
 * Checks a table that ties enum members to a name and a row of extra data. The lookup tests share
 * one table built on first use, and the hook enumTableOf, chosen by its argument's type, lets the
 * free functions reach that same table. Lookups from outside data (name, number, position) answer
 * an empty optional on a miss, while asking about a member the table lacks throws.
 */
#include "framework/enum_table.h"

#include "test_registry.h"
#include <QTest>

namespace {

// The values leave gaps and differ from the positions, so a lookup by value cannot pass for one by
// index: pear has value 4 but index 1.
enum class Fruit { apple = 1, pear = 4, plum = 9 };

struct FruitInfo
{
    const char *label;
    const char *wire;
};

const EnumTable<Fruit, FruitInfo> &fruitTable()
{
    // A function-local static is built once, so each call returns the same object; the hook test
    // compares addresses and relies on that.
    static const EnumTable<Fruit, FruitInfo> table("Fruit",
                                                   {
                                                       {Fruit::apple, "apple", {"Apple", "APPLE"}},
                                                       {Fruit::pear, "pear", {"Pear", "PEAR"}},
                                                       {Fruit::plum, "plum", {"Plum", "PLUM_%"}},
                                                   });
    return table;
}

// The hook through which enumName, enumQualified and enumTable reach the table.
const EnumTable<Fruit, FruitInfo> &enumTableOf(Fruit)
{
    return fruitTable();
}

} // namespace

class TestEnumTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void membersInOrderWithTheirTexts()
    {
        const auto &table = fruitTable();
        QCOMPARE(table.all(), (QList<Fruit>{Fruit::apple, Fruit::pear, Fruit::plum}));
        QCOMPARE(table.name(Fruit::pear), QStringLiteral("pear"));
        QCOMPARE(table.qualified(Fruit::plum), QStringLiteral("Fruit.plum"));
        QCOMPARE(QString::fromUtf8(table.info(Fruit::pear).label), QStringLiteral("Pear"));
        QCOMPARE(table.index(Fruit::plum), 2);
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("index");
        QTest::addColumn<std::optional<Fruit>>("expected");

        const std::optional<Fruit> none;
        QTest::newRow("all found")
            << "pear" << qint64(4) << qint64(1) << std::optional<Fruit>(Fruit::pear);
        // All three keys of a row must miss: 5 lies between the values 4 and 9, and 3 is one past
        // the last index, 2.
        QTest::newRow("case matters") << "Pear" << qint64(5) << qint64(3) << none;
        QTest::newRow("empty and negative") << "" << qint64(-1) << qint64(-1) << none;
        QTest::newRow("qualified is not a name") << "Fruit.pear" << qint64(0) << qint64(7) << none;
    }

    void lookups()
    {
        QFETCH(QString, name);
        QFETCH(qint64, value);
        QFETCH(qint64, index);
        QFETCH(std::optional<Fruit>, expected);
        const auto &table = fruitTable();
        QCOMPARE(table.fromName(name), expected);
        QCOMPARE(table.fromValue(value), expected);
        QCOMPARE(table.fromIndex(index), expected);
    }

    void findsByAnotherColumn()
    {
        // Wrapping the text in a QByteArray makes == compare characters; two const char pointers
        // would compare addresses.
        const auto found = fruitTable().find(
            [](const auto &row) { return QByteArray(row.info.wire) == "PLUM_%"; });
        QCOMPARE(found, std::optional<Fruit>(Fruit::plum));
    }

    void theHookServesTheShortForms()
    {
        QCOMPARE(enumName(Fruit::plum), QStringLiteral("plum"));
        QCOMPARE(enumQualified(Fruit::apple), QStringLiteral("Fruit.apple"));
        QCOMPARE(&enumTable<Fruit>(), &fruitTable());
    }

    void duplicatesAndStrangersAreRefused()
    {
        // The names differ, so it is the repeated member alone that makes the constructor throw.
        QVERIFY_THROWS_EXCEPTION(
            std::logic_error,
            (EnumTable<Fruit>("Fruit", {{Fruit::apple, "a"}, {Fruit::apple, "b"}})));
        const EnumTable<Fruit> partial("Fruit", {{Fruit::apple, "apple"}});
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, partial.name(Fruit::plum));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestEnumTable)
#include "tst_enum_table.moc"
