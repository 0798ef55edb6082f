// The local database under a burst of diagnostic-log rows, and cached key-value reads.
//
// BM_LogBurstAgainstRaw: 10,000 Database::insertLogEntry calls issued at once through the
// worker thread, against raw prepared SQLite inserts of the same rows in one transaction, in
// the same process and the same run; the counter "ratio" is the worker's rate over the raw rate.
//
// BM_GetDataBehindLogBurst: how long a key-value read (forced to the file) takes when it is
// issued behind 1,000 queued log rows; the reported time is that latency.

#include "database/database.h"
#include "database/json_converter.h"
#include "database/migration.h"
#include "database/sqlite_connection.h"
#include "support/test_await.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

QTemporaryDir &benchFolder()
{
    static QTemporaryDir dir;
    return dir;
}

QString newBenchFile(const char *name)
{
    static int count = 0;
    return benchFolder().filePath(
        QStringLiteral("%1-%2.sqlite").arg(QLatin1String(name)).arg(++count));
}

DataValue benchRowData(qint64 i)
{
    return DataValue::Map{{"events", i % 7}, {"note", "update pass"}, {"ok", true}};
}

// Issues `count` log rows without waiting for them, as callers of the log do, and answers the
// last one's pending id (rows are written in order, so it completes last).
QCoro::Task<std::optional<qint64>> issueLogRows(Database &db, int count, qint64 &next)
{
    std::optional<QCoro::Task<std::optional<qint64>>> last;
    for (int r = 0; r < count; ++r) {
        LogEntryOptions options;
        options.data = benchRowData(next);
        options.value = next++;
        last.emplace(db.insertLogEntry(QStringLiteral("backgroundLog"), options));
    }
    return std::move(*last);
}

// Raw prepared inserts of the same rows in one transaction: the data texts are made
// beforehand, so this side pays for SQLite alone.
class RawLogWriter
{
public:
    explicit RawLogWriter(const QString &path)
    {
        {
            SqliteConnection schema(path, Migration::run);
            schema.ensureOpen();
        }
        sqlite3_open(path.toUtf8().constData(), &m_db);
        sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(m_db,
                           "INSERT INTO log (ts, type, source, value, data, error) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, NULL)",
                           -1, &m_insert, nullptr);
        for (qint64 k = 0; k < 7; ++k)
            m_texts.push_back(JsonConverter::toSql(benchRowData(k)).toUtf8());
    }
    ~RawLogWriter()
    {
        sqlite3_finalize(m_insert);
        sqlite3_close(m_db);
    }

    // Answers false with the error in `error` when a statement fails.
    bool write(int count, qint64 &next, std::string &error)
    {
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int r = 0; r < count; ++r) {
            const QByteArray &data = m_texts[std::size_t(next % 7)];
            sqlite3_bind_int64(m_insert, 1, QDateTime::currentSecsSinceEpoch());
            sqlite3_bind_text(m_insert, 2, "backgroundLog", -1, SQLITE_STATIC);
            sqlite3_bind_int64(m_insert, 3, 3);
            sqlite3_bind_int64(m_insert, 4, next++);
            sqlite3_bind_text(m_insert, 5, data.constData(), int(data.size()), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(m_insert);
            sqlite3_reset(m_insert);
            if (rc != SQLITE_DONE) {
                error = sqlite3_errmsg(m_db);
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
                return false;
            }
        }
        if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(m_db);
            return false;
        }
        return true;
    }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_insert = nullptr;
    std::vector<QByteArray> m_texts;
};

constexpr int burstRows = 10000;

void BM_LogBurstAgainstRaw(benchmark::State &state)
{
    auto db = Database::openWorker(newBenchFile("worker"));
    db->setSource(LogRowSource::main);
    await(db->customSelect(QStringLiteral("SELECT 1"))); // opened, schema made
    RawLogWriter raw(newBenchFile("raw"));

    qint64 workerNext = 0;
    qint64 rawNext = 0;
    double workerSeconds = 0;
    double rawSeconds = 0;
    std::string error;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!raw.write(burstRows, rawNext, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        rawSeconds += double(timer.nsecsElapsed()) / 1e9;

        timer.restart();
        if (!await(issueLogRows(*db, burstRows, workerNext))) {
            state.SkipWithError("a row was not written");
            break;
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        workerSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double rows = double(state.iterations()) * burstRows;
    if (workerSeconds > 0 && rawSeconds > 0) {
        state.counters["worker_rows_per_s"] = rows / workerSeconds;
        state.counters["raw_rows_per_s"] = rows / rawSeconds;
        state.counters["ratio"] = rawSeconds / workerSeconds;
    }
    state.SetItemsProcessed(state.iterations() * burstRows);
}

constexpr int queuedRows = 1000;

void BM_GetDataBehindLogBurst(benchmark::State &state)
{
    auto db = Database::openWorker(newBenchFile("latency"));
    db->setSource(LogRowSource::main);
    await(
        db->setData(QStringLiteral("curChanges"), DataValue::Map{{"changeid", 12}, {"ts", "now"}}));
    qint64 next = 0;
    for (auto _ : state) {
        auto rows = issueLogRows(*db, queuedRows, next);
        QElapsedTimer timer;
        timer.start();
        const auto value = await(db->getData<DataValue::Map>(QStringLiteral("curChanges"), true));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!value)
            state.SkipWithError("the read answered none");
        await(std::move(rows)); // the next round starts with an empty queue
    }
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
    auto db = Database::openWorker(newBenchFile("kv"));
    await(db->setData(QStringLiteral("curChanges"),
                      DataValue::Map{{"changeid", 12}, {"ts", QDateTime::currentDateTime()}}));
    constexpr int readsPerRound = 1000;
    for (auto _ : state) {
        if (await(readCached(*db, readsPerRound)) != readsPerRound)
            state.SkipWithError("a cached read answered none");
    }
    state.SetItemsProcessed(state.iterations() * readsPerRound);
}

} // namespace

BENCHMARK(BM_LogBurstAgainstRaw)->MinTime(3.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetDataBehindLogBurst)->MinTime(2.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetDataCached)->UseRealTime();
