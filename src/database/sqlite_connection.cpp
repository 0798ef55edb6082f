#include "database/sqlite_connection.h"

#include "database/database_exception.h"
#include "database/error_report.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

// Statements whose text is built per call (IN lists of varying length) would otherwise pile up.
constexpr int maxKeptStatements = 128;
// Another connection to the same file (a background task) may hold the lock for a moment.
constexpr int busyTimeoutMs = 5000;

} // namespace

SqliteConnection::SqliteConnection(QString path, Setup setup, Access access)
    : m_path(std::move(path)), m_setup(std::move(setup)), m_access(access)
{}

SqliteConnection::~SqliteConnection()
{
    close();
}

void SqliteConnection::ensureOpen()
{
    if (m_db)
        return;
    const bool readOnly = m_access == Access::readOnly;
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!readOnly && !QDir().mkpath(folder))
        throw DatabaseException(QStringLiteral("Cannot create the folder %1").arg(folder));
    sqlite3 *db = nullptr;
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
        SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(m_path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DatabaseException(
            QStringLiteral("Cannot open the database %1: %2").arg(m_path, message));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    m_db = db;
    if (readOnly) {
        // The open flag refuses writes to the file; this refuses them to attached and temporary
        // databases too.
        exec(QStringLiteral("PRAGMA query_only=1"));
        return;
    }
    useWriteAheadLog();
    if (m_setup) {
        try {
            m_setup(*this);
        } catch (...) {
            close();
            throw;
        }
    }
}

void SqliteConnection::useWriteAheadLog()
{
    const QString summary = QStringLiteral("Cannot switch the database to write-ahead logging");
    QString mode;
    try {
        // Answers the mode in force afterwards; the switch is kept in the file.
        const auto rows = select(QStringLiteral("PRAGMA journal_mode=WAL"));
        if (!rows.empty())
            mode = rows.front().readText(rows.front().columns().value(0)).value_or(QString());
    } catch (const std::exception &e) {
        // The file stays usable in its old mode, only slower (another connection may have
        // held it at this moment; the next opening tries again).
        ErrorReport::print(summary, e);
        return;
    }
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        ErrorReport::print(summary, QStringLiteral("The file stays in journal mode %1").arg(mode));
        return;
    }
    // With the log, a commit survives a crash of the process without a sync of its own (the
    // log is synced at checkpoints); in the other modes the default full sync stays.
    exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

bool SqliteConnection::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

void SqliteConnection::close()
{
    for (sqlite3_stmt *stmt : std::as_const(m_statements))
        sqlite3_finalize(stmt);
    m_statements.clear();
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

void SqliteConnection::fail(const QString &what)
{
    throw DatabaseException(
        QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(m_db))));
}

sqlite3_stmt *SqliteConnection::prepare(const QString &sql)
{
    ensureOpen();
    if (sqlite3_stmt *kept = m_statements.value(sql))
        return kept;
    if (m_statements.size() >= maxKeptStatements) {
        for (sqlite3_stmt *stmt : std::as_const(m_statements))
            sqlite3_finalize(stmt);
        m_statements.clear();
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt, &tail) != SQLITE_OK)
        fail(QStringLiteral("Cannot prepare \"%1\"").arg(sql));
    if (!stmt)
        throw DatabaseException(QStringLiteral("No statement in \"%1\"").arg(sql));
    if (tail && QByteArray(tail).trimmed().size() > 0) {
        sqlite3_finalize(stmt);
        throw DatabaseException(QStringLiteral("More than one statement in \"%1\"").arg(sql));
    }
    m_statements.insert(sql, stmt);
    return stmt;
}

void SqliteConnection::bind(sqlite3_stmt *stmt, const SqlParams &params)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != int(params.size()))
        throw DatabaseException(QStringLiteral("The statement takes %1 parameters, %2 given")
                                    .arg(expected)
                                    .arg(params.size()));
    for (int i = 0; i < int(params.size()); ++i) {
        const SqlValue &v = params[std::size_t(i)];
        int rc = SQLITE_OK;
        if (const auto *n = std::get_if<qint64>(&v)) {
            rc = sqlite3_bind_int64(stmt, i + 1, *n);
        } else if (const auto *d = std::get_if<double>(&v)) {
            rc = sqlite3_bind_double(stmt, i + 1, *d);
        } else if (const auto *s = std::get_if<QString>(&v)) {
            const QByteArray utf8 = s->toUtf8();
            rc = sqlite3_bind_text(stmt, i + 1, utf8.constData(), int(utf8.size()),
                                   SQLITE_TRANSIENT);
        } else if (const auto *b = std::get_if<QByteArray>(&v)) {
            rc = sqlite3_bind_blob(stmt, i + 1, b->constData(), int(b->size()), SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_null(stmt, i + 1);
        }
        if (rc != SQLITE_OK)
            fail(QStringLiteral("Cannot bind parameter %1").arg(i + 1));
    }
}

void SqliteConnection::run(const QString &sql, const SqlParams &params, std::vector<SqlRow> *rows)
{
    sqlite3_stmt *stmt = prepare(sql);
    // Whatever happens below, the kept statement is left reset and without bindings.
    struct Reset
    {
        sqlite3_stmt *stmt;
        ~Reset()
        {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    } reset{stmt};
    bind(stmt, params);

    std::shared_ptr<QStringList> columns;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            return;
        if (rc != SQLITE_ROW)
            fail(QStringLiteral("\"%1\" failed").arg(sql));
        if (!rows)
            continue;
        const int count = sqlite3_column_count(stmt);
        if (!columns) {
            columns = std::make_shared<QStringList>();
            for (int i = 0; i < count; ++i)
                columns->append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
        }
        std::vector<SqlValue> values;
        values.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                values.emplace_back(qint64(sqlite3_column_int64(stmt, i)));
                break;
            case SQLITE_FLOAT:
                values.emplace_back(sqlite3_column_double(stmt, i));
                break;
            case SQLITE_TEXT:
                values.emplace_back(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                      sqlite3_column_bytes(stmt, i)));
                break;
            case SQLITE_BLOB:
                values.emplace_back(
                    QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i)),
                               sqlite3_column_bytes(stmt, i)));
                break;
            default:
                values.emplace_back(std::monostate{});
            }
        }
        rows->emplace_back(columns, std::move(values));
    }
}

std::vector<SqlRow> SqliteConnection::select(const QString &sql, const SqlParams &params)
{
    std::vector<SqlRow> rows;
    run(sql, params, &rows);
    return rows;
}

int SqliteConnection::execute(const QString &sql, const SqlParams &params)
{
    run(sql, params, nullptr);
    return sqlite3_changes(m_db);
}

qint64 SqliteConnection::insert(const QString &sql, const SqlParams &params)
{
    run(sql, params, nullptr);
    return sqlite3_last_insert_rowid(m_db);
}

void SqliteConnection::exec(const QString &sql, const SqlParams &params)
{
    run(sql, params, nullptr);
}

void SqliteConnection::backupTo(const QString &file)
{
    ensureOpen();
    sqlite3 *target = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &target,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString message =
            target ? QString::fromUtf8(sqlite3_errmsg(target)) : QStringLiteral("out of memory");
        sqlite3_close(target);
        throw DatabaseException(QStringLiteral("Cannot create %1: %2").arg(file, message));
    }
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", m_db, "main");
    if (!backup) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        throw DatabaseException(QStringLiteral("Cannot copy the database: %1").arg(message));
    }
    // One step copies everything under one read transaction of this connection, which sees
    // every commit, also those still in the write-ahead log: a consistent copy, whatever
    // another connection writes meanwhile.
    int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    // The copy carries the live file's write-ahead mark; it goes back to a rollback journal so
    // that it is one self-contained file that opens anywhere, read-only places included.
    if (rc == SQLITE_DONE &&
        sqlite3_exec(target, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        rc = sqlite3_errcode(target);
    const QString message = QString::fromUtf8(sqlite3_errmsg(target));
    sqlite3_close(target);
    if (rc != SQLITE_DONE)
        throw DatabaseException(QStringLiteral("Cannot copy the database: %1").arg(message));
}

int SqliteConnection::userVersion()
{
    const auto rows = select(QStringLiteral("PRAGMA user_version"));
    return rows.empty() ? 0
                        : int(rows.front().readInt(rows.front().columns().value(0)).value_or(0));
}

void SqliteConnection::setUserVersion(int version)
{
    exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}
