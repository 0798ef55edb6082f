/*
 * Exercises the tagged JSON text that values are stored as, and the database calls that set, get,
 * remove and list entries in the key_value table. Every test gets a temporary database of its own.
 * setData, getData and removeData go through a cache kept per key, while storeRaw, storedText and
 * the raw connections work on the table around it. Much of the checking rests on that gap: a test
 * changes the file or makes it refuse writes, then tells from the next read whether the answer
 * came from the cache or the file.
 */
#include "database/data_entry_info.h"
#include "database/database.h"
#include "database/database_exception.h"
#include "database/json_converter.h"
#include "support/raw_sqlite.h"
#include "support/temp_database.h"
#include "utils/extensions/json_reader.h"

#include "support/test_await.h"
#include "test_registry.h"
#include <QCoroTask>
#include <QTest>

using namespace std::chrono_literals;

// Tagged JSON and the key-value store with its per-key cache.
class TestKeyValue : public QObject
{
    Q_OBJECT
private:
    // Replaced before each test function and each data row, and null between cleanup and the next
    // init, so db() may only be called while a test runs.
    std::unique_ptr<TempDatabase> m_temp;
    Database &db() { return m_temp->db(); }

    // Writes the text as it is, with no conversion, so it can plant malformed JSON. The cache does
    // not learn of the change. Both values are bound, so quotes in the text need no escaping.
    void storeRaw(const QString &key, const QString &text)
    {
        await(db().customUpdate(
            QStringLiteral("INSERT OR REPLACE INTO key_value (k, v) VALUES (?1, ?2)"),
            {key, text}));
    }

    // Reads through a separate SQLite connection, so it shows what really reached the file. The
    // key is pasted into the statement, so it must not contain a single quote.
    QString storedText(const QString &key)
    {
        RawSqlite raw(m_temp->path());
        return raw.value(QStringLiteral("SELECT v FROM key_value WHERE k = '%1'").arg(key));
    }

private Q_SLOTS:
    void init() { m_temp = std::make_unique<TempDatabase>(); }

    void cleanup() { m_temp.reset(); }

    void taggedJsonRoundTrips()
    {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
        const DataValue value(
            DataValue::Map{{"ts", at},
                           {"wait", DataValue::Duration(1500ms)},
                           {"tiny", DataValue::Duration(1234us)},
                           {"list", DataValue::List{1, "two", 3.5, true, nullptr}}});
        const QString text = JsonConverter::toSql(value);
        // Members appear in the order they were given, not sorted, and the text has no spaces.
        // Durations are written in whole milliseconds: 1500ms gives 1500, and 1234us gives 1.
        QCOMPARE(text, QStringLiteral(R"({"ts":{"_c_":"DateTime","v":1700000000123},)"
                                      R"("wait":{"_c_":"Duration","v":1500},)"
                                      R"("tiny":{"_c_":"Duration","v":1},)"
                                      R"("list":[1,"two",3.5,true,null]})"));
        const DataValue back = JsonConverter::fromSql(text);
        const DataValue::Map &map = back.toMap();
        // QDateTime compares the moment, not the time spec, so this holds although a UTC time went
        // in and a local one comes out. The next check pins down the spec.
        QCOMPARE(map.value("ts").toDateTime(), at);
        QCOMPARE(map.value("ts").toDateTime().timeSpec(), Qt::LocalTime);
        QCOMPARE(map.value("wait").toDuration(), DataValue::Duration(1500ms));
        // The 234 microseconds beyond the first millisecond were lost when the text was written,
        // so 1ms is all that can come back.
        QCOMPARE(map.value("tiny").toDuration(), DataValue::Duration(1ms));
        QCOMPARE(map.value("list").toList().size(), std::size_t(5));
        QVERIFY(map.value("list").toList()[1].isString());
        // A null value is written as the JSON text null, and a missing column value (nullopt) also
        // reads as a null value.
        QCOMPARE(JsonConverter::toSql(DataValue()), QStringLiteral("null"));
        QVERIFY(JsonConverter::fromSql(std::nullopt).isNull());
        QCOMPARE(JsonConverter::clone(map).value("wait").toDuration(), DataValue::Duration(1500ms));
    }

    // A map of many members keeps the order of its keys, tagged and plain, both ways.
    void manyMembersKeepTheirOrder()
    {
        DataValue::Map map;
        QStringList keys;
        // Counts down so that the wanted order differs from a sorted one: sorting the keys as text
        // would start with k0, k1, k10, and the comparisons below would fail.
        for (int i = 99; i >= 0; --i) {
            keys << QStringLiteral("k%1").arg(i);
            map.insert(keys.back(), i);
        }
        const QString text = JsonConverter::toSql(DataValue(map));
        QVERIFY(text.startsWith(QStringLiteral(R"({"k99":99,"k98":98,)")));
        const DataValue back = JsonConverter::fromSql(text);
        QStringList read;
        for (const auto &[key, value] : back.toMap())
            read << key;
        QCOMPARE(read, keys);
        // The same text taken through plain JSON, without the tagged converter. Integers carry no
        // tag, so both ways must give identical text.
        const Json plain = readJson(text.toStdString());
        QCOMPARE(QString::fromStdString(DataValue(plain).toJson().dump()), text);
    }

    void tagObjects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readsAs"); // the value written back as tagged JSON
        // A tag with a name the converter does not know makes the whole object read as null; its v
        // of 3 is not kept.
        QTest::newRow("unknown converter") << R"({"_c_":"Color","v":3})"
                                           << "null";
        // Only the presence of a null tag differs here, and it turns the object into an ordinary
        // map that keeps both members.
        QTest::newRow("null tag is a plain map") << R"({"_c_":null,"v":3})"
                                                 << R"({"_c_":null,"v":3})";
        QTest::newRow("nested") << R"([{"_c_":"Duration","v":2}])"
                                << R"([{"_c_":"Duration","v":2}])";
        QTest::newRow("not finite falls back") << ""
                                               << R"({"_x_":"double","text":"NaN"})";
    }

    void tagObjects()
    {
        QFETCH(QString, text);
        QFETCH(QString, readsAs);
        // JSON has no literal for NaN, so that row starts from a value built in code and checks
        // only how it is written.
        const DataValue value =
            text.isEmpty() ? DataValue(std::nan("")) : JsonConverter::fromSql(text);
        QCOMPARE(JsonConverter::toSql(value), readsAs);
    }

    void badTextFailsTheConverter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not JSON") << "{oops";
        // The v of a tag must be an integer; a real or a text is refused rather than rounded or
        // parsed.
        QTest::newRow("real in a tag") << R"({"_c_":"DateTime","v":1.5})";
        QTest::newRow("text in a tag") << R"({"_c_":"Duration","v":"2"})";
        // A damaged or edited file: more milliseconds than a duration counts.
        QTest::newRow("duration beyond range") << R"({"_c_":"Duration","v":9223372036854775807})";
        // The number itself still fits a signed 64-bit integer, so it is the conversion to a
        // duration that has to refuse it, not the reading of the number.
        QTest::newRow("negative duration beyond range")
            << R"({"_c_":"Duration","v":-9223372036854775807})";
        // A time beyond the years 1 to 9999: as a local time invalid or on no calendar day.
        QTest::newRow("largest time") << R"({"_c_":"DateTime","v":9223372036854775807})";
        QTest::newRow("smallest time") << R"({"_c_":"DateTime","v":-9223372036854775808})";
        // In milliseconds, this is the first moment of year 10000 in UTC, one past the last time
        // accepted.
        QTest::newRow("time in the year 10000") << R"({"_c_":"DateTime","v":253402300800000})";
        // The brackets balance, so the text is valid JSON and only its depth can be the reason to
        // refuse it. Unlimited recursion on such input could exhaust the stack.
        QTest::newRow("nested far too deep")
            << QString(100000, QLatin1Char('[')) + QString(100000, QLatin1Char(']'));
    }

    void badTextFailsTheConverter()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(DatabaseException, JsonConverter::fromSql(text));
        // The store turns the same failure into none.
        storeRaw(QStringLiteral("bad"), text);
        // fromSql throws, but getData answers none for the same text, so a caller of getData
        // cannot tell a damaged entry from a missing one.
        QCOMPARE(await(db().getData(QStringLiteral("bad"))), std::nullopt);
    }

    void valuesComeBackFromTheFile()
    {
        // The 999 milliseconds would be lost if the time were stored in whole seconds, as the
        // date-time columns of the events table are.
        const QDateTime ts = QDateTime::fromMSecsSinceEpoch(1700000000999, Qt::LocalTime);
        QVERIFY(await(db().setData(QStringLiteral("curChanges"),
                                   DataValue::Map{{"ts", ts}, {"changeid", 12}})));
        QVERIFY(await(db().setData(QStringLiteral("laston_ts"), qint64(1700000000000))));
        // A fresh handle reads the file, as after a restart.
        m_temp->reopen();
        const auto changes = await(db().getData<DataValue::Map>(QStringLiteral("curChanges")));
        QVERIFY(changes);
        QCOMPARE(changes->value("ts").toDateTime(), ts);
        QCOMPARE(changes->value("changeid").toInt(), 12);
        QCOMPARE(await(db().getData<qint64>(QStringLiteral("laston_ts"))),
                 std::optional<qint64>(1700000000000));
        // A stored integer may be asked for as a double; numbers convert between each other, but
        // not to text, as the next check shows.
        QCOMPARE(await(db().getData<double>(QStringLiteral("laston_ts"))),
                 std::optional<double>(1700000000000.0));
        // Asked for another type: none.
        QCOMPARE(await(db().getData<QString>(QStringLiteral("laston_ts"))), std::nullopt);
        QCOMPARE(await(db().getData(QStringLiteral("never"))), std::nullopt);
    }

    void readsShareTheCacheUntilForced()
    {
        storeRaw(QStringLiteral("k"), QStringLiteral("\"one\""));
        // Both reads are started here and awaited only after the file has changed, so each must
        // still give the value from before the change.
        auto first = db().getData<QString>(QStringLiteral("k"));
        auto second = db().getData<QString>(QStringLiteral("k"));
        // Changed behind the cache's back, after both reads were issued.
        storeRaw(QStringLiteral("k"), QStringLiteral("\"two\""));
        QCOMPARE(await(std::move(first)), std::optional<QString>("one"));
        QCOMPARE(await(std::move(second)), std::optional<QString>("one"));
        // The file already holds "two", but a read that is not forced is content with the cached
        // value.
        QCOMPARE(await(db().getData<QString>(QStringLiteral("k"))), std::optional<QString>("one"));
        // Passing true reads the file again and also renews the cache, so the plain read that
        // follows gives "two" as well.
        QCOMPARE(await(db().getData<QString>(QStringLiteral("k"), true)),
                 std::optional<QString>("two"));
        QCOMPARE(await(db().getData<QString>(QStringLiteral("k"))), std::optional<QString>("two"));
    }

    void writesCompareWithTheCache()
    {
        const QString key = QStringLiteral("w");
        // setData returns true when it wrote and false when the value equalled the cached one.
        // Passing true as the third argument writes even an equal value.
        QVERIFY(await(db().setData(key, "same")));
        QVERIFY(!await(db().setData(key, "same")));
        QVERIFY(await(db().setData(key, "same", true)));
        // Numbers by value, maps only when they are the very same object.
        QVERIFY(await(db().setData(key, 2)));
        QVERIFY(!await(db().setData(key, 2.0)));
        // Passing this one value twice counts as unchanged, while a newly built map with equal
        // contents is written again.
        const DataValue map(DataValue::Map{{"a", 1}});
        QVERIFY(await(db().setData(key, map)));
        QVERIFY(!await(db().setData(key, map)));
        QVERIFY(await(db().setData(key, DataValue::Map{{"a", 1}})));

        // The value just set is answered at full precision without reading the file.
        const DataValue::Duration precise(1234567us);
        // From the file this would come back as 1234ms. Getting all 1234567us, even after the row
        // was overwritten with a text, proves that the answer came from the cache.
        QVERIFY(await(db().setData(key, precise)));
        storeRaw(key, QStringLiteral("\"elsewhere\""));
        QCOMPARE(await(db().getData<DataValue::Duration>(key)),
                 std::optional<DataValue::Duration>(precise));
    }

    void aFailedWriteLeavesNoCachedValue()
    {
        const QString key = QStringLiteral("f");
        QVERIFY(await(db().setData(key, "kept")));
        {
            RawSqlite raw(m_temp->path());
            // One trigger blocks inserts and the other updates, so a write is refused whichever of
            // the two it turns out to be. The block closes this connection before the store is
            // used again.
            raw.exec(QStringLiteral("CREATE TRIGGER ro_insert BEFORE INSERT ON key_value "
                                    "BEGIN SELECT RAISE(FAIL, 'read only'); END;"
                                    "CREATE TRIGGER ro_update BEFORE UPDATE ON key_value "
                                    "BEGIN SELECT RAISE(FAIL, 'read only'); END;"));
        }
        QVERIFY(!await(db().setData(key, "lost")));
        // A failed setData returns false instead of throwing, and "lost" must not linger in the
        // cache: the read gives what the file still holds.
        QCOMPARE(await(db().getData<QString>(key)), std::optional<QString>("kept"));
        QVERIFY(!await(db().setData(QStringLiteral("new"), 1)));
        QCOMPARE(await(db().getData(QStringLiteral("new"))), std::nullopt);
    }

    // Removed entries read as none, also where the cache held them; a removal that fails
    // leaves them readable as the file still holds them.
    void removedEntriesReadAsNone()
    {
        for (const char *key : {"a", "b", "c"})
            QVERIFY(await(db().setData(QLatin1String(key), key)));
        QCOMPARE(await(db().removeData({QStringLiteral("a"), QStringLiteral("b")})), 2);
        QCOMPARE(await(db().getData<QString>(QStringLiteral("a"))), std::nullopt);
        // The plain read of a checks the cache, and this forced read of b checks the file.
        QCOMPARE(await(db().getData<QString>(QStringLiteral("b"), true)), std::nullopt);
        QCOMPARE(await(db().getData<QString>(QStringLiteral("c"))), std::optional<QString>("c"));

        {
            RawSqlite raw(m_temp->path());
            raw.exec(QStringLiteral("CREATE TRIGGER ro_delete BEFORE DELETE ON key_value "
                                    "BEGIN SELECT RAISE(FAIL, 'read only'); END;"));
        }
        // Unlike setData, which reports failure by returning false, removeData throws.
        QVERIFY_THROWS_EXCEPTION(std::exception, await(db().removeData({QStringLiteral("c")})));
        QCOMPARE(await(db().getData<QString>(QStringLiteral("c"))), std::optional<QString>("c"));
    }

    void listingTheStore()
    {
        QVERIFY(await(db().getDataList()).empty());
        QVERIFY(await(db().setData(QStringLiteral("a"), "xyz")));
        QVERIFY(await(db().setData(QStringLiteral("b"), DataValue::List{1, 2})));
        const auto list = await(db().getDataList());
        QCOMPARE(list.size(), std::size_t(2));
        QCOMPARE(list[0].key, QStringLiteral("a"));
        QCOMPARE(list[0].value, QStringLiteral("\"xyz\""));
        // The listing gives the stored JSON text, not the decoded value, so the length is 3
        // letters plus 2 quotes.
        QCOMPARE(list[0].length, 5);
        QCOMPARE(list[1].value, QStringLiteral("[1,2]"));
        QCOMPARE(storedText(QStringLiteral("b")), QStringLiteral("[1,2]"));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestKeyValue)
#include "tst_key_value.moc"
