// Diagnostic-log rows written through Database::insertLogEntry and the worker thread, against raw
// prepared SQLite inserts of the same rows in this process; and cached key-value reads.
//
// Both writers use the file's defaults (rollback journal, a commit per row), so the comparison
// shows what the handle and the worker add on top of SQLite itself.

#include "database/database.h"
#include "database/json_converter.h"
#include "database/migration.h"
#include "database/sqlite_connection.h"

#include <QCoroTask>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString newFile(const char *name)
{
    static int count = 0;
    return folder().filePath(QStringLiteral("%1-%2.sqlite").arg(QLatin1String(name)).arg(++count));
}

DataValue rowData(qint64 i)
{
    return DataValue::Map{{"events", i % 7}, {"note", "update pass"}, {"ok", true}};
}

// Rows are handed over in rounds of this many; a round ends when its last row is written.
constexpr int rowsPerRound = 100;

void BM_InsertLogEntryThroughWorker(benchmark::State &state)
{
    auto db = Database::openWorker(newFile("worker"));
    db->setSource(LogRowSource::main);
    QCoro::waitFor(db->customSelect(QStringLiteral("SELECT 1"))); // opened, schema made
    qint64 i = 0;
    for (auto _ : state) {
        std::optional<QCoro::Task<std::optional<qint64>>> last;
        for (int r = 0; r < rowsPerRound; ++r) {
            LogEntryOptions options;
            options.data = rowData(i);
            options.value = i++;
            // As callers do: the row is handed over, the answer is not waited for.
            last.emplace(db->insertLogEntry(QStringLiteral("backgroundLog"), options));
        }
        // Rows are written in order, so the last one done means the round is done.
        if (!QCoro::waitFor(std::move(*last)))
            state.SkipWithError("a row was not written");
    }
    state.SetItemsProcessed(state.iterations() * rowsPerRound);
}

void BM_RawPreparedInsert(benchmark::State &state)
{
    const QString path = newFile("raw");
    {
        SqliteConnection schema(path, Migration::run);
        schema.ensureOpen();
    }
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO log (ts, type, source, value, data, error) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, NULL)",
                       -1, &stmt, nullptr);
    // The data texts are made beforehand: this side pays for SQLite alone.
    std::vector<QByteArray> texts;
    for (qint64 k = 0; k < 7; ++k)
        texts.push_back(JsonConverter::toSql(rowData(k)).toUtf8());
    qint64 i = 0;
    for (auto _ : state) {
        for (int r = 0; r < rowsPerRound; ++r) {
            const QByteArray &data = texts[std::size_t(i % 7)];
            sqlite3_bind_int64(stmt, 1, QDateTime::currentSecsSinceEpoch());
            sqlite3_bind_text(stmt, 2, "backgroundLog", -1, SQLITE_STATIC);
            sqlite3_bind_int64(stmt, 3, 3);
            sqlite3_bind_int64(stmt, 4, i++);
            sqlite3_bind_text(stmt, 5, data.constData(), int(data.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) != SQLITE_DONE) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
            sqlite3_reset(stmt);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * rowsPerRound);
}

QCoro::Task<int> readCached(Database &db, int count)
{
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const auto value = co_await db.getData<DataValue::Map>(QStringLiteral("curChanges"));
        found += value ? 1 : 0;
    }
    co_return found;
}

void BM_GetDataCached(benchmark::State &state)
{
    auto db = Database::openWorker(newFile("kv"));
    QCoro::waitFor(
        db->setData(QStringLiteral("curChanges"),
                    DataValue::Map{{"changeid", 12}, {"ts", QDateTime::currentDateTime()}}));
    constexpr int readsPerRound = 1000;
    for (auto _ : state) {
        if (QCoro::waitFor(readCached(*db, readsPerRound)) != readsPerRound)
            state.SkipWithError("a cached read answered none");
    }
    state.SetItemsProcessed(state.iterations() * readsPerRound);
}

} // namespace

BENCHMARK(BM_InsertLogEntryThroughWorker)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RawPreparedInsert)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_GetDataCached)->UseRealTime();
