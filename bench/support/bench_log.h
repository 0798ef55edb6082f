#pragma once

#include "database/database.h"
#include "support/test_await.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

// The client's database of a screen benchmark, in a temporary folder that is also the process's
// home (the client's paths lie below it).
struct BenchLog
{
    QTemporaryDir folder;
    QString path;
    std::unique_ptr<Database> db;
};

// Opens `log`'s database on its worker, once; answers whether it was opened just now (and is
// still to be filled).
inline bool openBenchLog(BenchLog &log)
{
    if (log.db)
        return false;
    qputenv("HOME", log.folder.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    log.path = log.folder.filePath(QStringLiteral("db.sqlite"));
    log.db = Database::openWorker(log.path);
    return true;
}

// Writes `rows` log rows as a busy client does: `types` types in turn, one of them the marks, a
// second apart, each with a number and a small data object.
inline void fillBusyLog(Database &db, int rows, int types)
{
    await(db.customUpdate(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
            "INSERT INTO log (ts, type, source, value, data) SELECT 1765000000 + i, "
            "CASE i % ?2 WHEN 0 THEN 'mark' ELSE 'type' || (i % ?2) END, 3, i, "
            "'{\"func\":\"calendar.events.get2\",\"n\":' || i || '}' FROM n"),
        {qint64(rows), qint64(types)}, {QStringLiteral("log")}));
}

// The large log both toolbox screens are measured on: 100,000 rows of twelve types, made once
// per process.
constexpr int busyLogRows = 100000;
constexpr int busyLogTypes = 12;

inline BenchLog &busyBenchLog()
{
    static BenchLog log;
    if (openBenchLog(log))
        fillBusyLog(*log.db, busyLogRows, busyLogTypes);
    return log;
}
