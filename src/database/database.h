#pragma once

// The handle only: callers include the headers of the types they use beside it (rows, records,
// companions, the JSON converter, the failure type ...).

#include "database/data_as.h"
#include "database/data_value.h"
#include "database/database_executor.h"
#include "database/database_reply.h"
#include "database/last_on_queue.h"
#include "database/log_entry_options.h"
#include "database/log_query.h"
#include "database/log_row_source.h"
#include "database/reply_inbox.h"
#include "database/reply_job.h"
#include "database/schema.h"
#include "database/sql_value.h"
#include "framework/lifeline.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class Companion;
class DatabaseWorker;
class SqliteConnection;
struct DataEntryInfo;
struct EventData;
struct EventRecord;
struct GetLogCountsListResult;
struct LogRow;

// The one handle to the local SQLite database.
//
// In the application the SQLite connection lives on the database worker thread: the handle
// exists at once and sends its statements there, in the order they are issued; statements
// issued before the worker has started wait for it. A handle can also open the file directly
// and run its statements on the caller's thread (background tasks, tests).
//
// Every value from outside reaches SQL as a bound parameter. All operations are called from the
// thread that owns the handle. Storage operations that say "never fails" catch their failures,
// print them with a one-line summary and answer their empty result; the others throw
// DatabaseException through `co_await`.
//
// Inside these coroutines the operand of `co_await` is kept simple (a variable, or a call with
// plain arguments): GCC 12 destroys temporaries of lambda init-captures and braced lists inside
// a `co_await` expression twice.
class Database : public QObject
{
    Q_OBJECT
public:
    enum class UpdateKind { insert, update, remove };

    // --- The shared handle (one per thread that uses it; it ends with its thread, except the
    // one of the application's thread, which the error log holds) ---

    // The shared handle; opens the file directly when there is none yet.
    static Database &instance();
    // Fills the slot with a directly opening handle when it is empty; a given source becomes
    // the handle's in either case.
    static Database &init(std::optional<LogRowSource> source = std::nullopt);
    // Start-up's way in: a handle served by a newly started database worker; source `main`.
    static Database &initIsolate();
    // A background task's way in: opens the file directly (source `isolate`) unless a handle
    // exists already.
    static void initInIsolate();
    // A handle served by the already running database worker; source `standAlone`.
    static Database &connectToIsolate();
    // Whether this thread has its shared handle yet (without making one).
    static bool hasInstance();

    // Handles of their own, outside the shared slot (tests and benchmarks).
    static std::unique_ptr<Database> openDirect(const QString &path);
    static std::unique_ptr<Database> openWorker(const QString &path);

    // "db.sqlite" in the folder "Corvane" of the application-support folder.
    static QCoro::Task<QString> databasePath();

    ~Database() override;

    LogRowSource source() const { return m_source; }
    void setSource(LogRowSource source) { m_source = source; }
    bool isWorkerConnection() const { return m_executor->isWorker(); }
    // Lets queued statements finish and closes the connection; later statements fail.
    void close();

    // --- Schema ---
    static const TableInfo &log() { return Schema::log(); }
    static const SchemaEntity &logTs() { return Schema::logTs(); }
    static const SchemaEntity &logType() { return Schema::logType(); }
    static const SchemaEntity &logValue() { return Schema::logValue(); }
    static const TableInfo &dbItems() { return Schema::dbItems(); }
    static const TableInfo &keyValue() { return Schema::keyValue(); }
    static const TableInfo &events() { return Schema::events(); }
    static const SchemaEntity &eventStartTime() { return Schema::eventStartTime(); }
    static const SchemaEntity &eventEndTime() { return Schema::eventEndTime(); }
    static const SchemaEntity &eventNotify() { return Schema::eventNotify(); }
    static const TableInfo &laston() { return Schema::laston(); }

    // --- Statement operations ---

    // Inserts the companion's present columns; answers the new row number.
    QCoro::Task<qint64> insert(const Companion &row);
    // Inserts, or updates the present columns of the row with the same primary key; answers
    // the row number either way.
    QCoro::Task<qint64> insertOnConflictUpdate(const Companion &row);
    QCoro::Task<std::vector<SqlRow>> customSelect(QString sql, SqlParams params = {},
                                                  QStringList readsFrom = {});
    QCoro::Task<std::optional<SqlRow>> customSelectSingleOrNull(QString sql, SqlParams params = {},
                                                                QStringList readsFrom = {});
    // An update, insert or delete; answers the number of changed rows.
    QCoro::Task<int> customUpdate(QString sql, SqlParams params = {}, QStringList updates = {},
                                  UpdateKind kind = UpdateKind::update);
    QCoro::Task<> customStatement(QString sql, SqlParams params = {});
    // A consistent copy of the database in `file`, made between two statements.
    QCoro::Task<> backupTo(QString file);

    using JobKind = DatabaseExecutor::JobKind;
    // Runs `work(SqliteConnection &)` where the connection lives; the reply carries its result
    // or its exception, on this handle's thread. A write (see JobKind) shares its commit with
    // the writes queued next to it and answers once that commit is done; it must not begin or
    // end transactions itself.
    template <typename F>
    auto run(F work, JobKind kind = JobKind::alone)
        -> DatabaseReply<std::invoke_result_t<F &, SqliteConnection &>>;
    // As `run`, but a job that cannot run or fails answers `onError(error)`.
    template <typename F, typename G>
    auto runOr(F work, G onError, JobKind kind = JobKind::alone)
        -> DatabaseReply<std::invoke_result_t<F &, SqliteConnection &>>;

    // --- Diagnostic log ---

    using LogEntryOptions = ::LogEntryOptions;
    // Never fails: answers the new row's id, or none when the row could not be written.
    QCoro::Task<std::optional<qint64>> insertLogEntry(QString type, LogEntryOptions options = {});

    using LogQuery = ::LogQuery;
    // Newest first. Two or more types also read "mark" rows.
    QCoro::Task<std::vector<LogRow>> getLogEntries(LogQuery query = {});
    // Rows per type, most frequent first.
    QCoro::Task<std::vector<GetLogCountsListResult>> getLogCountsList();
    // Removes rows older than 3 days, and rows of the short-lived types older than 1 day;
    // writes a "cleanLogReport" row. Never fails: answers the rows removed, 0 on failure.
    QCoro::Task<int> cleanLog();
    // Removes the rows written before `time` (whole seconds); answers the rows removed. Fails
    // with the database.
    QCoro::Task<int> clearLogBefore(QDateTime time);

    // --- Key-value store ---

    // The stored value of `key` (none when absent or unreadable), from the per-key cache unless
    // `force`. T is DataValue (any), DataValue::Map, DataValue::List, QString, bool, qint64,
    // double, QDateTime, DataValue::Duration or Json (plain values only). Never fails.
    template <typename T = DataValue>
    QCoro::Task<std::optional<T>> getData(QString key, bool force = false);
    // Writes `value` unless the cache already holds the same (see DataValue::isSameAs) and not
    // `force`; answers whether a row was written. Never fails.
    QCoro::Task<bool> setData(QString key, DataValue value, bool force = false);
    QCoro::Task<std::vector<DataEntryInfo>> getDataList();
    // Deletes the entries of these keys: a later read answers none. Answers the rows deleted;
    // fails with the database.
    QCoro::Task<int> removeData(QStringList keys);

    // --- Stored items, events and last-online times ---

    // Stores an object's raw data (JSON text) under its type and identifier; answers the row
    // number.
    QCoro::Task<qint64> saveItem(QString type, QString id, QString rawDataString);
    // One object's raw data for `saveItems`: its identifier and its JSON text (UTF-8).
    struct ItemData
    {
        QString id;
        std::string data;
    };
    // Stores the raw data of many objects of one type with one job of the database's thread,
    // where their texts also become rows: the client database stores tens of thousands of
    // people at once, which one statement and one answer each would hand to the caller's
    // thread. All or none are stored; answers how many.
    QCoro::Task<int> saveItems(QString type, std::vector<ItemData> items);
    // "rowId", "update_time" and the members of the stored data; none when not stored.
    QCoro::Task<std::optional<DataValue::Map>> loadItem(QString type, QString id);
    QCoro::Task<int> clearAllPersonas();
    // Deletes every stored last-online time; answers the number of rows deleted.
    QCoro::Task<int> clearAllLastOn();
    // Deletes every stored event, with its notification marks; answers the rows deleted.
    QCoro::Task<int> clearAllEvents();
    // Stores the event when it belongs in the table, otherwise queues the removal of its row.
    QCoro::Task<> saveEvent(EventRecord event);
    QCoro::Task<> removeEvent(QString id);
    void waitRemove();
    QCoro::Task<> finalizeRemove();
    QStringList pendingRemovals() const { return m_pendingRemovals; }
    bool removalHeld() const { return m_removalHeld; }
    // Rows to notify that overlap the window: start before `to`, not ended before `from`.
    QCoro::Task<std::vector<EventData>> getNotifyEvents(QDateTime from, QDateTime to);
    QCoro::Task<std::vector<EventData>> getEventsFromSetSimple(QSet<qint64> rowIds);
    QCoro::Task<int> setEventAudioNotify(bool value, QString id);
    // Writes the queued last-online times in statements of 100 rows; failed batches are queued
    // again. A `LastOnQueue::drop` meanwhile ends it before its next statement. Never fails:
    // answers the rows written.
    QCoro::Task<int> saveLastOn(LastOnQueue &queue = LastOnQueue::shared());

    // --- What a session keeps for its user ---

    // The stored objects (people), their last-online times, the meetings of the notification
    // bookkeeping and the key-value entries named `keys` belong to the user whose session
    // claimed them (the service client's `SessionClaim`). `closeKept` closes them to a session
    // whose claim could not be made: reads of them answer nothing (no row, no value) and writes
    // to them are dropped, until `openKept` (a claim made). Deleting stays possible: it crosses
    // no user, and the next claim is made by deleting.
    void closeKept(QStringList keys);
    void openKept();
    bool keptClosed() const { return m_keptClosed; }

Q_SIGNALS:
    // After a statement changed rows of these tables (the toolbox's live views refresh).
    void tablesUpdated(const QStringList &tables, Database::UpdateKind kind);

private:
    explicit Database(std::unique_ptr<DatabaseExecutor> executor);
    static Database *&slot();
    static void installLogSink(Database *db);
    static std::unique_ptr<Database> constructDb();
    static std::unique_ptr<Database> constructIsolateDb();
    static std::unique_ptr<Database> connectToIsolateDb();

    QCoro::Task<DataValue> readData(QString key, bool force, QString typeName);
    // The insert-or-update statement of a row with these columns, made once per table and set
    // of columns.
    QString upsertSql(const Companion &row,
                      const std::vector<std::pair<QString, SqlValue>> &columns);
    static SqlParams companionParams(const Companion &row);
    // Throws DatabaseException for a row that breaks its table's rules.
    static void checkIntegrity(const Companion &row);
    static void reportConversion(const QString &key, const DataValue &value, const QString &type);
    QCoro::Task<std::vector<EventData>> _getEvents(QString sql, SqlParams params);
    void notifyUpdated(const QStringList &tables, UpdateKind kind);
    // Whether what is kept is closed and a statement reads or writes one of these tables, or
    // this key of the key-value store.
    bool closedToThisSession(const QStringList &tables) const;
    bool keyClosedToThisSession(const QString &key) const;

    struct CacheEntry
    {
        QFuture<DataValue> value;
        quint64 serial = 0;
    };

    std::unique_ptr<DatabaseExecutor> m_executor;
    std::shared_ptr<ReplyInbox> m_inbox;
    LogRowSource m_source = LogRowSource::unknown;
    QHash<QString, CacheEntry> m_dataCache;
    quint64 m_cacheSerial = 0;
    QStringList m_pendingRemovals;
    // The upsert statements made so far, by table and columns.
    QHash<QString, QString> m_upsertSql;
    bool m_removalHeld = false;
    bool m_keptClosed = false;
    QSet<QString> m_closedKeys;
    Lifeline m_lifeline; // ended first in the destructor
};

// --- templates ---

template <typename F>
auto Database::run(F work, JobKind kind)
    -> DatabaseReply<std::invoke_result_t<F &, SqliteConnection &>>
{
    using R = std::invoke_result_t<F &, SqliteConnection &>;
    auto job = std::make_shared<ReplyJob<R, F>>(kind, std::move(work), nullptr, m_inbox);
    DatabaseReply<R> reply(job);
    m_executor->submit(std::move(job));
    return reply;
}

template <typename F, typename G>
auto Database::runOr(F work, G onError, JobKind kind)
    -> DatabaseReply<std::invoke_result_t<F &, SqliteConnection &>>
{
    using R = std::invoke_result_t<F &, SqliteConnection &>;
    auto job =
        std::make_shared<ReplyJob<R, F, G>>(kind, std::move(work), std::move(onError), m_inbox);
    DatabaseReply<R> reply(job);
    m_executor->submit(std::move(job));
    return reply;
}

template <typename T> QCoro::Task<std::optional<T>> Database::getData(QString key, bool force)
{
    const QString k = key;
    const DataValue value = co_await readData(k, force, DatabaseDetail::DataAs<T>::name());
    if (value.isNull())
        co_return std::nullopt;
    std::optional<T> typed = DatabaseDetail::DataAs<T>::from(value);
    if (!typed)
        reportConversion(k, value, DatabaseDetail::DataAs<T>::name());
    co_return typed;
}
