// The registry of cached server objects and the identifier helpers.

#include "support/process_state.h"
#include "utils/corvane/item.h"
#include "utils/corvane/item_status.h"

#include "test_registry.h"
#include <QSignalSpy>
#include <QTest>

namespace {

// The plainest kind of item: kind and identifier go to the base unchanged, so create<Thing>("12")
// is registered under "thing-12".
class Thing : public ItemStatusInterface
{
public:
    Thing(const QString &id) : ItemStatusInterface(QStringLiteral("thing"), id) {}
};

// A kind whose identifier is derived, as a day's is from its date.
class DatedThing : public Item
{
public:
    // The base gets an empty identifier because id() below supplies it. A virtual call made while
    // the Item constructor runs cannot reach that override, and m_date is not set yet, so a key
    // such as "day-2024-06-13" comes out right only when it is read after construction.
    explicit DatedThing(QDate date) : Item(QStringLiteral("day"), QString()), m_date(date) {}
    QString id() const override { return m_date.toString(QStringLiteral("yyyy-MM-dd")); }

private:
    QDate m_date;
};

} // namespace

class TestItem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function and every data row. The registry is reached through static
    // calls and outlives a function, so items left by one case could upset another's counts.
    void cleanup() { ProcessState::reset(); }

    // Creating a key twice is allowed: the newer object takes over the key in the map and in its
    // group, whose size stays 1, while the older one lives on through its shared pointer.
    void secondObjectOfAKeyReplacesTheFirst()
    {
        const auto first = Item::create<Thing>("12");
        QCOMPARE(first->key(), QStringLiteral("thing-12"));
        QCOMPARE(Item::find<Thing>("thing", "12"), first);

        const auto second = Item::create<Thing>("12");
        QCOMPARE(Item::all().value("thing-12"), second.staticCast<Item>());
        QCOMPARE(Item::find<Thing>("thing", "12"), second);
        QCOMPARE(Item::group("thing").size(), 1);

        // The first keeps working for whoever holds it.
        QSignalSpy spy(first.data(), &Item::changed);
        first->setStatus(ItemStatus::ready);
        QCOMPARE(spy.count(), 1);
        QVERIFY(first->isReady());
    }

    void clearKeepsGroupsAndHeldObjects()
    {
        QStringList calls;
        QObject listener;
        // The listener is the context object of both connections and is declared after the list,
        // so it is destroyed first and takes the connections with it; a later clear cannot write
        // to a dead list.
        connect(&Item::registrySignals(), &ItemRegistrySignals::clearAllDays, &listener,
                [&] { calls << "days"; });
        connect(&Item::registrySignals(), &ItemRegistrySignals::clearAllEvents, &listener,
                [&] { calls << "events"; });
        auto held = Item::create<Thing>("1");
        Item::create<DatedThing>(QDate(2024, 6, 13));

        Item::clear();

        QVERIFY(Item::all().isEmpty());
        QVERIFY(Item::groups().contains("thing"));
        QVERIFY(Item::groups().contains("day"));
        QVERIFY(Item::groups().value("thing").isEmpty());
        QCOMPARE(calls, QStringList({"days", "events"}));
        QCOMPARE(held->id(), QStringLiteral("1")); // still usable
        QVERIFY(Item::find<Thing>("thing", "1").isNull());
        // As held still occupies its address, a differing pointer proves that a new object was
        // made.
        QVERIFY(Item::create<Thing>("1") != held);
    }

    void derivedIdentifierKey()
    {
        const auto day = Item::create<DatedThing>(QDate(2024, 6, 13));
        QCOMPARE(day->key(), QStringLiteral("day-2024-06-13"));
        QCOMPARE(Item::find<DatedThing>("day", "2024-06-13"), day);
    }

    // Only a differing value is signalled: pre to pre gives nothing, pre to loading gives one
    // signal, loading to loading adds none, so the spy ends at 1.
    void statusNotifiesOnlyOnChange()
    {
        const auto thing = Item::create<Thing>("5");
        QSignalSpy spy(thing.data(), &Item::changed);
        QVERIFY(thing->status() == ItemStatus::pre);
        thing->setStatus(ItemStatus::pre);
        QCOMPARE(spy.count(), 0);
        thing->setStatus(ItemStatus::loading);
        QVERIFY(thing->isLoading());
        thing->setStatus(ItemStatus::loading);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(enumQualified(ItemStatus::error), QStringLiteral("ItemStatus.error"));
    }

    // dispose cuts the connections and still throws, so a caller must expect the exception; a
    // connection that survived would raise calls to 1 in the last step.
    void disposeReleasesListenersAndThrows()
    {
        const auto thing = Item::create<Thing>("9");
        int calls = 0;
        connect(thing.data(), &Item::changed, this, [&] { ++calls; });
        try {
            thing->dispose();
            QFAIL("dispose must throw");
        } catch (const std::logic_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("9 called dispose!"));
        }
        thing->notifyListeners();
        QCOMPARE(calls, 0);
    }

    void intId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected"); // JSON
        QTest::newRow("number") << "12"
                                << "12";
        QTest::newRow("negative") << "-3"
                                  << "-3";
        QTest::newRow("text") << "x12"
                              << "\"x12\"";
        QTest::newRow("dashed") << "7-8"
                                << "\"7-8\"";
        // Twenty nines exceed even an unsigned 64-bit integer, whose largest value is
        // 18446744073709551615, so the identifier stays text instead of wrapping.
        QTest::newRow("too large") << "99999999999999999999"
                                   << "\"99999999999999999999\"";
    }

    void intId()
    {
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QCOMPARE(fromStd(Item::create<Thing>(id)->intId().dump()), expected);
    }

    void fixId_data()
    {
        QTest::addColumn<QString>("value"); // JSON
        QTest::addColumn<QString>("expected");
        QTest::newRow("prefixed") << "\"p-12\""
                                  << "12";
        QTest::newRow("number") << "12"
                                << "12";
        QTest::newRow("several dashes") << "\"abc-7-8\""
                                        << "7-8";
        QTest::newRow("no digits") << "\"abc\""
                                   << "";
        QTest::newRow("null") << "null"
                              << "";
        // The dash counts as a separator here, not as a sign: the result is 12, whereas intId
        // reads "-3" as minus three.
        QTest::newRow("leading dash") << "\"-12\""
                                      << "12";
        QTest::newRow("plain text id") << "\"00\""
                                       << "00";
    }

    void fixId()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(Item::fixId(Json::parse(value.toStdString())), expected);
    }

    void fixIdWithNull_data()
    {
        QTest::addColumn<QString>("value"); // JSON
        QTest::addColumn<bool>("isNone");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << "0" << true << "";
        QTest::newRow("text zero") << "\"0\"" << true << "";
        QTest::newRow("false") << "false" << true << "";
        QTest::newRow("null") << "null" << true << "";
        // Only the single zero means "no identifier" among texts; "00" is kept as a real one, just
        // as fixId keeps it.
        QTest::newRow("double zero text") << "\"00\"" << false << "00";
        QTest::newRow("prefixed") << "\"p-4\"" << false << "4";
    }

    void fixIdWithNull()
    {
        QFETCH(QString, value);
        QFETCH(bool, isNone);
        QFETCH(QString, expected);
        const auto id = Item::fixIdWithNull(Json::parse(value.toStdString()));
        // Whether there is a value is settled first; for the rows without one, the expected text
        // is mere filler and is not compared.
        QCOMPARE(!id.has_value(), isNone);
        if (id)
            QCOMPARE(*id, expected);
    }
};

CORVANE_TEST_GUILESS_MAIN(TestItem)
#include "tst_item.moc"
