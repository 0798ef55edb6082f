#pragma once

#include "database/database.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A database of its own for one test case: a new file in a throw-away folder, served by a
// database worker of its own, its tables made before the case begins. The folder goes with
// the fixture, after the handle.
//
//     std::unique_ptr<TempDatabase> m_temp;
//     void init() { m_temp = std::make_unique<TempDatabase>(); }
//     void cleanup() { m_temp.reset(); }
//     ... m_temp->db().setData(...); RawSqlite raw(m_temp->path()); ...
class TempDatabase
{
public:
    TempDatabase();
    ~TempDatabase();
    TempDatabase(const TempDatabase &) = delete;
    TempDatabase &operator=(const TempDatabase &) = delete;

    Database &db() const { return *m_db; }
    // The database file.
    const QString &path() const { return m_path; }
    // A path for another file in the same throw-away folder.
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Ends the handle and opens the file anew, as after a restart.
    Database &reopen();

private:
    void open();

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<Database> m_db;
};
