// The key-value store: reads and writes of `key_value` through the per-key cache.
#include "database/data_entry_info.h"
#include "database/database.h"
#include "database/json_converter.h"
#include "database/key_value_companion.h"
#include "database/sqlite_connection.h"

#include "database/error_report.h"
#include "framework/completer.h"

// Answers from the key's cache entry unless `force` is set; a forced read replaces the entry, so
// later plain reads share its result. A failed query or conversion is reported and answered with
// an empty value instead of an exception. `typeName` serves only the error text.
QCoro::Task<DataValue> Database::readData(QString key, bool force, QString typeName)
{
    if (keyClosedToThisSession(key))
        co_return DataValue();
    if (!force) {
        const auto cached = m_dataCache.constFind(key);
        if (cached != m_dataCache.constEnd()) {
            // Copied out of the entry first: while this coroutine is suspended the cache may
            // change, which would leave the iterator dangling.
            const QFuture<DataValue> pending = cached->value;
            co_return co_await pending;
        }
    }
    // The pending read is cached at once, so that reads of the key that follow share it.
    Completer<DataValue> read;
    // The new serial also protects this entry from an older write: if that write took 7 and this
    // read takes 8, its failure finds 8 and leaves the entry alone.
    m_dataCache.insert(key, CacheEntry{read.future(), ++m_cacheSerial});
    auto pending = runOr(
        [key, typeName](SqliteConnection &c) -> DataValue {
            // Declared outside both try blocks so that the conversion error can quote the text
            // that was read.
            std::optional<QString> stored;
            try {
                const auto rows =
                    c.select(QStringLiteral("SELECT v FROM key_value WHERE k=:key"), {key});
                if (!rows.empty())
                    stored = rows.front().readText(QStringLiteral("v"));
            } catch (const std::exception &e) {
                ErrorReport::print(QStringLiteral("Get from key_value error"), e);
                return {};
            }
            try {
                return JsonConverter::fromSql(stored);
            } catch (const std::exception &e) {
                ErrorReport::print(QStringLiteral("Error in converting value \"%1\" to %2")
                                       .arg(stored.value_or(QStringLiteral("null")), typeName),
                                   e);
                return {};
            }
        },
        [](std::exception_ptr error) -> DataValue {
            ErrorReport::print(QStringLiteral("Get from key_value error"), error);
            return {};
        });
    DataValue value = co_await pending;
    // The job and its fallback turn failures into values, so the readers sharing this future are
    // released here. Only locals are used after the wait, hence no lifeline guard.
    read.complete(value);
    co_return value;
}

void Database::reportConversion(const QString &key, const DataValue &value, const QString &type)
{
    QString stored;
    try {
        stored = JsonConverter::toSql(value);
    } catch (...) {
        // A value that cannot be put in its stored form is described instead, so the report itself
        // does not fail.
        stored = value.describe();
    }
    ErrorReport::print(
        QStringLiteral("Error in converting value \"%1\" to %2").arg(stored, type),
        QStringLiteral("the value of \"%1\" is a %2").arg(key, DataValue::typeName(value.type())));
}

// Returns true only when the statement changed a row. False covers a closed key, a value equal to
// the cached one, a handle that went away during the first wait, and a failed write, which is
// reported and not thrown.
QCoro::Task<bool> Database::setData(QString key, DataValue value, bool force)
{
    if (keyClosedToThisSession(key))
        co_return false;
    // Taken before the first wait: the handle may be gone when the coroutine resumes, and members
    // may be touched only while `alive` holds.
    const auto alive = m_lifeline.guard();
    if (!force) {
        // Only a cached value is compared; a key without an entry is written without reading the
        // file first.
        const auto cached = m_dataCache.constFind(key);
        if (cached != m_dataCache.constEnd()) {
            const QFuture<DataValue> pending = cached->value;
            const DataValue previous = co_await pending;
            if (!alive)
                co_return false;
            if (previous.isSameAs(value))
                co_return false;
        }
    }
    const quint64 serial = ++m_cacheSerial;
    // Cached before the write is awaited, so reads issued meanwhile already get the new value.
    m_dataCache.insert(key, CacheEntry{QtFuture::makeReadyFuture(value), serial});

    bool written = false;
    try {
        KeyValueCompanion row;
        row.k = key;
        row.v = std::optional<QString>(JsonConverter::toSql(value));
        written = co_await insertOnConflictUpdate(row) > 0;
    } catch (const std::exception &e) {
        ErrorReport::print(QStringLiteral("Set key_value error"), e);
    }
    // The cache must not hold a value the file does not; a later write of the key has its
    // own entry and keeps it.
    if (!written && alive) {
        const auto entry = m_dataCache.constFind(key);
        if (entry != m_dataCache.constEnd() && entry->serial == serial)
            m_dataCache.remove(key);
    }
    co_return written;
}

// Unlike `setData`, passes a failure on to the caller. An empty list returns early, before a
// statement with nothing in its IN list is built.
QCoro::Task<int> Database::removeData(QStringList keys)
{
    if (keys.isEmpty())
        co_return 0;
    const auto alive = m_lifeline.guard();
    SqlParams params;
    QStringList marks;
    // Remembers which entry belongs to this call. A key listed twice gets two serials, say 3 and
    // 4; only 4 matches the cache, and that match is enough to drop the entry on failure.
    std::vector<std::pair<QString, quint64>> entries;
    for (const QString &key : keys) {
        params.push_back(key);
        // The size after the push is the parameter's number, counted from 1: two keys give `IN
        // (?1,?2)`.
        marks.append(QStringLiteral("?%1").arg(params.size()));
        // Reads from now on answer none, as the file will.
        const quint64 serial = ++m_cacheSerial;
        m_dataCache.insert(key, CacheEntry{QtFuture::makeReadyFuture(DataValue()), serial});
        entries.emplace_back(key, serial);
    }
    QStringList tables{QStringLiteral("key_value")};
    try {
        co_return co_await customUpdate(
            QStringLiteral("DELETE FROM key_value WHERE k IN (%1)").arg(marks.join(u',')),
            std::move(params), std::move(tables), UpdateKind::remove);
    } catch (...) {
        // The cache must not hide a value the file still holds.
        if (alive) {
            for (const auto &[key, serial] : entries) {
                const auto entry = m_dataCache.constFind(key);
                if (entry != m_dataCache.constEnd() && entry->serial == serial)
                    m_dataCache.remove(key);
            }
        }
        throw;
    }
}

// Reads the table itself and not the cache, so a value cached ahead of its write may not show yet.
QCoro::Task<std::vector<DataEntryInfo>> Database::getDataList()
{
    auto pending = run([](SqliteConnection &c) {
        std::vector<DataEntryInfo> entries;
        for (const SqlRow &row : c.select(QStringLiteral("SELECT k,v FROM key_value"))) {
            DataEntryInfo info;
            info.key = row.readText(QStringLiteral("k")).value_or(QString());
            info.value = row.readText(QStringLiteral("v")).value_or(QString());
            // Counts UTF-16 units, not bytes or characters: one emoji outside the basic plane
            // counts as 2.
            info.length = info.value.size();
            entries.push_back(info);
        }
        return entries;
    });
    co_return co_await pending;
}
