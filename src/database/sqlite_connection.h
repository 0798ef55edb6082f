#pragma once

#include "database/sql_value.h"

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One SQLite connection over the C API, used from one thread only.
//
// The file is opened on the first statement (its folder created when missing) in write-ahead
// log mode, and the setup step (the schema check) runs right after opening; when opening or the
// setup fails, the statement fails with that error and the next statement tries again.
// Statements are prepared once and kept; values only ever reach SQL as bound parameters.
class SqliteConnection
{
public:
    using Setup = std::function<void(SqliteConnection &)>;

    enum class Access {
        readWrite, // creates the file, switches it to write-ahead logging, runs the setup
        // Opens an existing file only, changes nothing in it (no journal switch, no setup) and
        // refuses every statement that writes: for looking at the database beside the client's
        // own connection.
        readOnly,
    };
    SqliteConnection(QString path, Setup setup = {}, Access access = Access::readWrite);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    QString path() const { return m_path; }
    bool isOpen() const { return m_db != nullptr; }
    // True while a transaction is open (SQLite ends one by itself on some errors).
    bool inTransaction() const;
    void ensureOpen();
    // Finalises the kept statements and closes the file; later statements open it again.
    void close();

    // Rows of a statement that answers rows.
    std::vector<SqlRow> select(const QString &sql, const SqlParams &params = {});
    // Runs an insert, update or delete; answers the number of rows it changed.
    int execute(const QString &sql, const SqlParams &params = {});
    // Runs an insert; answers the row number SQLite assigned.
    qint64 insert(const QString &sql, const SqlParams &params = {});
    // Runs a statement that answers nothing (schema statements, pragmas, transactions).
    void exec(const QString &sql, const SqlParams &params = {});

    // Writes a consistent copy of the open database into `file` (SQLite's backup interface).
    void backupTo(const QString &file);

    int userVersion();
    // The version is an integer of our own: the one value SQL cannot take as a parameter.
    void setUserVersion(int version);

    sqlite3 *handle() const { return m_db; }

private:
    // Write-ahead logging: readers and the writer do not block each other, and a commit is one
    // append to the log instead of a rewrite synced twice. An existing file is converted.
    void useWriteAheadLog();
    sqlite3_stmt *prepare(const QString &sql);
    void bind(sqlite3_stmt *stmt, const SqlParams &params);
    // Steps to the end; collects rows when `rows` is given.
    void run(const QString &sql, const SqlParams &params, std::vector<SqlRow> *rows);
    [[noreturn]] void fail(const QString &what);

    QString m_path;
    Setup m_setup;
    Access m_access;
    sqlite3 *m_db = nullptr;
    QHash<QString, sqlite3_stmt *> m_statements;
};
