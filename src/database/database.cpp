/*
 * Hands out database handles, one shared per thread or separately owned, and turns companions and
 * SQL text into jobs for an executor. The executor runs jobs on the caller's thread, on its own
 * worker thread, or by forwarding them to the worker registered under a fixed name. Row writes
 * check that the table is open to the session, check the row, build SQL with numbered parameters,
 * queue a job and announce the table once the answer arrives. A handle may be destroyed while a
 * coroutine waits, so a lifeline guard taken before the wait decides whether its members may be
 * touched afterwards.
 */
#include "database/database.h"
#include "database/companion.h"
#include "database/database_exception.h"
#include "database/sqlite_connection.h"
#include "database/table_info.h"

#include "database/database_worker.h"
#include "database/direct_executor.h"
#include "database/error_report.h"
#include "database/migration.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "utils/extensions/string_colors.h"
#include "utils/platform/file_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QThread>

namespace {

// The name under which the database worker can be found by other threads.
const QString workerPortName = QStringLiteral("dbIsolatePort");

// Names of running database workers, so that a handle on another thread can use the worker
// instead of opening the file a second time.
class WorkerPorts
{
public:
    // The registry only borrows the pointer. A second worker added under the same name replaces
    // the first.
    static void add(const QString &name, DatabaseWorker *worker)
    {
        QMutexLocker lock(&mutex());
        ports().insert(name, worker);
    }
    // Searches by worker, not by name: if B has taken over A's name, destroying A must leave B's
    // entry in place.
    static void remove(DatabaseWorker *worker)
    {
        QMutexLocker lock(&mutex());
        for (auto it = ports().begin(); it != ports().end();) {
            if (it.value() == worker)
                it = ports().erase(it);
            else
                ++it;
        }
    }
    // Answers null for a name that is not registered.
    static DatabaseWorker *lookup(const QString &name)
    {
        QMutexLocker lock(&mutex());
        return ports().value(name);
    }

private:
    static QMutex &mutex()
    {
        // Created on first use, so the registry does not depend on the order in which source files
        // initialise their globals.
        static QMutex m;
        return m;
    }
    static QHash<QString, DatabaseWorker *> &ports()
    {
        static QHash<QString, DatabaseWorker *> p;
        return p;
    }
};

// A handle on another thread that sends its statements to the running worker.
class WorkerLink : public DatabaseExecutor
{
public:
    // Looks the worker up for each job, so a link may be made before the worker is registered.
    // Without a worker the job is failed rather than dropped, so that its caller gets an exception
    // instead of waiting.
    void submit(JobPtr job) override
    {
        if (DatabaseWorker *worker = WorkerPorts::lookup(workerPortName)) {
            worker->submit(std::move(job));
            return;
        }
        job->fail(std::make_exception_ptr(DatabaseException(StringColors::redBold(
            QStringLiteral("No database isolate found on port \"%1\"").arg(workerPortName)))));
    }
    // The worker belongs to another handle, so closing or destroying a link must not stop it.
    void shutdown() override {}
    bool isWorker() const override { return true; }
};

// Owns the worker's registration and stops the thread with the handle.
class OwnedWorker : public DatabaseWorker
{
public:
    ~OwnedWorker() override
    {
        // Unregistered before the shutdown, so that links stop finding a worker that is about to
        // end.
        WorkerPorts::remove(this);
        shutdown();
    }
};

QCoro::Task<> startWorker(Lifeline::Guard db, DatabaseWorker *worker)
{
    try {
        const QString path = co_await Database::databasePath();
        // `worker` is owned by the handle. If the handle went away during the wait, the pointer
        // dangles, so the guard is tested before its first use here and again in the catch block.
        if (!db)
            co_return;
        Log::note(StringColors::greenBold(
            QStringLiteral("Opening Database \"%1\" in background Isolate").arg(path)));
        worker->start(path, Migration::run);
    } catch (...) {
        if (!db)
            co_return;
        ErrorReport::print(QStringLiteral("Error opening the database"), std::current_exception());
        worker->failToStart(std::current_exception());
    }
}

// The counterpart of `startWorker` for a direct executor. A failure is only passed on to the
// executor, without being printed here.
QCoro::Task<> startDirect(Lifeline::Guard db, DirectExecutor *executor)
{
    try {
        const QString path = co_await Database::databasePath();
        if (!db)
            co_return;
        executor->start(path, Migration::run);
    } catch (...) {
        if (!db)
            co_return;
        executor->failToStart(std::current_exception());
    }
}

// Columns `id` and `name` of table `t` give: INSERT INTO "t" ("id", "name") VALUES (?1, ?2). The
// parameters must come from the same column list in the same order, as `paramsOf` makes them.
QString insertSql(const Companion &row, const std::vector<std::pair<QString, SqlValue>> &columns)
{
    QStringList names;
    QStringList marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names.append(QLatin1Char('"') + columns[i].first + QLatin1Char('"'));
        marks.append(QStringLiteral("?%1").arg(i + 1));
    }
    // SQLite does not accept an empty column list, so a row without present columns takes the
    // DEFAULT VALUES form.
    if (names.isEmpty())
        return QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(row.table().aliasedName());
    return QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
        .arg(row.table().aliasedName(), names.join(QStringLiteral(", ")),
             marks.join(QStringLiteral(", ")));
}

SqlParams paramsOf(const std::vector<std::pair<QString, SqlValue>> &columns)
{
    SqlParams params;
    params.reserve(columns.size());
    for (const auto &c : columns)
        params.push_back(c.second);
    return params;
}

// Reports all problems of the row in one exception. Callers run it before queueing the job, so a
// row that breaks the rules never reaches the executor.
void requireIntegrity(const Companion &row)
{
    const QStringList problems = row.validateIntegrity(true);
    if (!problems.isEmpty())
        throw DatabaseException(QStringLiteral("Invalid %1: %2")
                                    .arg(row.toString(), problems.join(QStringLiteral("; "))));
}

} // namespace

Database::Database(std::unique_ptr<DatabaseExecutor> executor)
    : m_executor(std::move(executor)), m_inbox(std::make_shared<ReplyInbox>(this))
{
    // The worker finishes what is queued and closes the file before the application ends.
    if (m_executor->isWorker() && QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &Database::close);
}

Database::~Database()
{
    // Continuations that resume from here find the handle gone.
    m_lifeline.end();
    // Queued statements finish and the file closes; their answers are handed over now, so that
    // nobody waits for them for ever.
    m_executor->shutdown();
    // Must follow the shutdown: the statements finishing there still produce answers for this
    // inbox.
    m_inbox->close();
}

// The destructor shuts the executor down again after this, for instance when the application has
// quit, so an executor must accept repeated shutdowns.
void Database::close()
{
    m_executor->shutdown();
}

namespace {

// The shared handle of one thread. A thread that ends takes its handle with it (its SQLite
// connection and file close); only the handle the error log writes through stays for the
// whole process, as the log's sink holds it.
struct ThreadDatabase
{
    Database *db = nullptr;
    bool heldByLog = false;

    ~ThreadDatabase()
    {
        if (!heldByLog)
            delete db;
    }
};

// Made on a thread's first call and destroyed when that thread ends, which is what deletes the
// handle.
ThreadDatabase &threadDatabase()
{
    thread_local ThreadDatabase handle;
    return handle;
}

} // namespace

// Answers a reference to the pointer, so the factories below can fill the slot by assigning to it.
Database *&Database::slot()
{
    return threadDatabase().db;
}

// Expects the slot to be filled with `db` already. On another thread it returns before `heldByLog`
// is set, so that handle is still deleted with its thread. Without an application object the
// calling thread's handle becomes the sink.
void Database::installLogSink(Database *db)
{
    // Errors are written by the handle of the application's own thread; that handle is never
    // destroyed, so the sink may hold it.
    if (QCoreApplication::instance() &&
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    threadDatabase().heldByLog = true;
    Log::setErrorSink([db](const QString &error, const QString &stack) {
        // Captures copies of the texts, because a queued call runs after the sink has returned to
        // its caller.
        auto write = [db, error, stack] {
            LogEntryOptions options;
            options.error = error;
            if (!stack.isEmpty())
                options.stack = stack;
            detached(db->insertLogEntry(QStringLiteral("clientDB"), options),
                     QStringLiteral("Writing an error row"));
        };
        // The handle may be used only on its own thread, so errors from other threads are posted
        // to that thread's event loop.
        if (QThread::currentThread() == db->thread())
            write();
        else
            QMetaObject::invokeMethod(db, write, Qt::QueuedConnection);
    });
}

QCoro::Task<QString> Database::databasePath()
{
    co_await FilePath::settled();
    co_return QDir(FilePath::support()).filePath(QStringLiteral("db.sqlite"));
}

// The file is opened by a detached coroutine, so the handle can be returned before it is open. The
// raw pointer is taken first because the constructor takes over the executor.
std::unique_ptr<Database> Database::constructDb()
{
    auto executor = std::make_unique<DirectExecutor>();
    DirectExecutor *direct = executor.get();
    std::unique_ptr<Database> db(new Database(std::move(executor)));
    detached(startDirect(db->m_lifeline.guard(), direct), QStringLiteral("Opening the database"));
    return db;
}

std::unique_ptr<Database> Database::constructIsolateDb()
{
    auto worker = std::make_unique<OwnedWorker>();
    DatabaseWorker *w = worker.get();
    // Registered before the start, so that links on other threads can already find the worker
    // while the path is being determined.
    WorkerPorts::add(workerPortName, w);
    std::unique_ptr<Database> db(new Database(std::move(worker)));
    detached(startWorker(db->m_lifeline.guard(), w), QStringLiteral("Opening the database"));
    return db;
}

std::unique_ptr<Database> Database::connectToIsolateDb()
{
    Log::note(StringColors::greenBold(QStringLiteral("Connecting to an existing DB isolate")));
    return std::unique_ptr<Database>(new Database(std::make_unique<WorkerLink>()));
}

Database &Database::instance()
{
    if (!slot())
        init();
    return *slot();
}

// Without a source, an existing handle keeps its own and a new one stays at `unknown`.
Database &Database::init(std::optional<LogRowSource> source)
{
    if (!slot()) {
        slot() = constructDb().release();
        installLogSink(slot());
    }
    if (source)
        slot()->m_source = *source;
    return *slot();
}

// An existing handle is kept, even one that opened the file directly: after `instance()` this
// starts no worker and only changes the source. Start-up must therefore call it before anything
// else uses the slot.
Database &Database::initIsolate()
{
    if (!slot()) {
        slot() = constructIsolateDb().release();
        installLogSink(slot());
    }
    slot()->m_source = LogRowSource::main;
    return *slot();
}

bool Database::hasInstance()
{
    return slot() != nullptr;
}

// Unlike `init` with a source, this leaves the source of an existing handle alone.
void Database::initInIsolate()
{
    if (slot())
        return;
    // No part of this client registers "app_background", so background tasks open the file
    // directly.
    init(LogRowSource::isolate);
}

Database &Database::connectToIsolate()
{
    if (!slot()) {
        slot() = connectToIsolateDb().release();
        installLogSink(slot());
    }
    slot()->m_source = LogRowSource::standAlone;
    return *slot();
}

// The path is given, so nothing is awaited and the start needs no lifeline guard. The caller owns
// the handle, and no log sink is installed for it.
std::unique_ptr<Database> Database::openDirect(const QString &path)
{
    auto executor = std::make_unique<DirectExecutor>();
    executor->start(path, Migration::run);
    return std::unique_ptr<Database>(new Database(std::move(executor)));
}

// A plain `DatabaseWorker`, not an `OwnedWorker`: it is not registered by name, so links cannot
// reach it.
std::unique_ptr<Database> Database::openWorker(const QString &path)
{
    auto worker = std::make_unique<DatabaseWorker>();
    worker->start(path, Migration::run);
    return std::unique_ptr<Database>(new Database(std::move(worker)));
}

void Database::notifyUpdated(const QStringList &tables, UpdateKind kind)
{
    if (!tables.isEmpty())
        Q_EMIT tablesUpdated(tables, kind);
}

// The new keys replace those of an earlier call instead of adding to them.
void Database::closeKept(QStringList keys)
{
    m_keptClosed = true;
    m_closedKeys = QSet<QString>(keys.begin(), keys.end());
    // Values read before are not answered from the cache either.
    for (const QString &key : std::as_const(m_closedKeys))
        m_dataCache.remove(key);
}

void Database::openKept()
{
    m_keptClosed = false;
    m_closedKeys.clear();
}

// Names are compared exactly, so callers pass the actual table name, not an alias. One match is
// enough: "log" with "events" is closed. An empty list is never closed, so a statement that names
// no tables passes.
bool Database::closedToThisSession(const QStringList &tables) const
{
    if (!m_keptClosed)
        return false;
    static const QStringList kept{QStringLiteral("db_items"), QStringLiteral("laston"),
                                  QStringLiteral("events")};
    for (const QString &table : tables) {
        if (kept.contains(table))
            return true;
    }
    return false;
}

bool Database::keyClosedToThisSession(const QString &key) const
{
    return m_keptClosed && m_closedKeys.contains(key);
}

// A closed table answers 0 before the row is even checked. What the job and the notification need
// is copied out of `row` before the wait, so the reference is not used after it.
QCoro::Task<qint64> Database::insert(const Companion &row)
{
    if (closedToThisSession(QStringList{row.table().actualTableName()}))
        co_return 0;
    requireIntegrity(row);
    const auto columns = row.toColumns();
    const QString sql = insertSql(row, columns);
    const QString table = row.table().actualTableName();
    const auto alive = m_lifeline.guard();
    auto pending = run(
        [sql, params = paramsOf(columns)](SqliteConnection &c) { return c.insert(sql, params); },
        JobKind::write);
    const qint64 id = co_await pending;
    if (alive)
        notifyUpdated({table}, UpdateKind::insert);
    co_return id;
}

// The cache key joins the table and column names with a control character, so that columns "ab",
// "c" and "a", "bc" get different keys. Values play no part, as they are bound for each execution.
QString Database::upsertSql(const Companion &row,
                            const std::vector<std::pair<QString, SqlValue>> &columns)
{
    // One statement per table and set of columns, made once: the client database writes tens
    // of thousands of people the same way.
    QString sqlKey = row.table().aliasedName();
    for (const auto &c : columns)
        sqlKey += QChar(0x1f) + c.first;
    // A new key yields an empty text, which marks the statement as not built yet. Being a
    // reference, the assignment below stores it in the cache.
    QString &sql = m_upsertSql[sqlKey];
    if (sql.isEmpty()) {
        // SQLite's name for the row that could not be inserted; a column `name` becomes "name" =
        // excluded."name".
        const TableInfo excluded = row.table().createAlias(QStringLiteral("excluded"));
        QStringList keys;
        for (const QString &k : row.table().primaryKey())
            keys.append(QLatin1Char('"') + k + QLatin1Char('"'));
        QStringList sets;
        for (const auto &c : columns) {
            // On a conflict the existing row keeps its row number.
            if (c.first == QLatin1String("rowid"))
                continue;
            sets.append(QStringLiteral("\"%1\" = %2.\"%1\"").arg(c.first, excluded.aliasedName()));
        }
        // RETURNING gives the row number for the update path too, which the last inserted row
        // number would not.
        sql = insertSql(row, columns) +
              QStringLiteral(" ON CONFLICT (%1) DO UPDATE SET %2 RETURNING rowid")
                  .arg(keys.join(QStringLiteral(", ")), sets.join(QStringLiteral(", ")));
    }
    return sql;
}

QCoro::Task<qint64> Database::insertOnConflictUpdate(const Companion &row)
{
    if (closedToThisSession(QStringList{row.table().actualTableName()}))
        co_return 0;
    requireIntegrity(row);
    const auto columns = row.toColumns();
    const QString sql = upsertSql(row, columns);
    const QString table = row.table().actualTableName();
    const auto alive = m_lifeline.guard();
    auto pending = run(
        [sql, params = paramsOf(columns)](SqliteConnection &c) {
            // Run as a select because RETURNING delivers the row number as a result row.
            const auto rows = c.select(sql, params);
            return rows.empty() ? qint64(0) : std::get<qint64>(rows.front().at(0));
        },
        JobKind::write);
    const qint64 id = co_await pending;
    // The kind is `insert` even when an existing row was updated, so listeners cannot tell the two
    // apart.
    if (alive)
        notifyUpdated({table}, UpdateKind::insert);
    co_return id;
}

SqlParams Database::companionParams(const Companion &row)
{
    return paramsOf(row.toColumns());
}

void Database::checkIntegrity(const Companion &row)
{
    requireIntegrity(row);
}

// The SQL is not examined: `readsFrom` alone decides whether the query is closed to the session,
// so a query on kept tables must name them.
QCoro::Task<std::vector<SqlRow>> Database::customSelect(QString sql, SqlParams params,
                                                        QStringList readsFrom)
{
    if (closedToThisSession(readsFrom))
        co_return {};
    auto pending = run([sql, params](SqliteConnection &c) { return c.select(sql, params); });
    co_return co_await pending;
}

QCoro::Task<std::optional<SqlRow>> Database::customSelectSingleOrNull(QString sql, SqlParams params,
                                                                      QStringList readsFrom)
{
    const auto rows = co_await customSelect(sql, std::move(params), std::move(readsFrom));
    if (rows.empty())
        co_return std::nullopt;
    // Two or more rows are an error instead of a silent choice of the first. `sql` is filled in
    // last, so a %1 inside it, as in LIKE '%1', is not taken for a placeholder.
    if (rows.size() > 1)
        throw DatabaseException(
            QStringLiteral("Expected one row or none, got %1: %2").arg(rows.size()).arg(sql));
    co_return rows.front();
}

// Deletions pass while kept data is closed, but only when `kind` says `remove`; a DELETE left at
// the default kind is dropped like an update. Listeners are told even when no row changed.
QCoro::Task<int> Database::customUpdate(QString sql, SqlParams params, QStringList updates,
                                        UpdateKind kind)
{
    if (kind != UpdateKind::remove && closedToThisSession(updates))
        co_return 0;
    const auto alive = m_lifeline.guard();
    auto pending =
        run([sql, params](SqliteConnection &c) { return c.execute(sql, params); }, JobKind::write);
    const int changed = co_await pending;
    if (alive)
        notifyUpdated(updates, kind);
    co_return changed;
}

// Neither checks for closed tables nor announces changes. It runs as a job of its own, outside the
// shared commit of neighbouring writes.
QCoro::Task<> Database::customStatement(QString sql, SqlParams params)
{
    auto pending = run([sql, params](SqliteConnection &c) { c.exec(sql, params); });
    co_await pending;
}

// Not queued as a write, so the copy is not made inside a commit shared with other writes. A
// failure reaches the caller through `co_await`.
QCoro::Task<> Database::backupTo(QString file)
{
    auto pending = run([file](SqliteConnection &c) { c.backupTo(file); });
    co_await pending;
}
