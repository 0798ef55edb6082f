#pragma once

// Hand-made database files for the tests: plain SQLite, without the client's own code.

#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <stdexcept>

class RawSqlite
{
public:
    explicit RawSqlite(const QString &path)
    {
        if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK)
            throw std::runtime_error("cannot open test file");
        // The client's own connection may be writing at the same moment.
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~RawSqlite() { sqlite3_close(m_db); }
    RawSqlite(const RawSqlite &) = delete;
    RawSqlite &operator=(const RawSqlite &) = delete;

    void exec(const QString &sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "unknown";
            sqlite3_free(error);
            throw std::runtime_error(message);
        }
    }

    // The first column of every row, as text ("NULL" for NULL).
    QStringList column(const QString &sql)
    {
        QStringList values;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto *text = sqlite3_column_text(stmt, 0);
            values.append(text ? QString::fromUtf8(reinterpret_cast<const char *>(text))
                               : QStringLiteral("NULL"));
        }
        sqlite3_finalize(stmt);
        return values;
    }

    QString value(const QString &sql)
    {
        const QStringList values = column(sql);
        return values.isEmpty() ? QString() : values.front();
    }

    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};
