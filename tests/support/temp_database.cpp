#include "support/temp_database.h"

#include "support/test_await.h"

#include <stdexcept>

TempDatabase::TempDatabase()
{
    if (!m_dir.isValid())
        throw std::runtime_error("Cannot make a folder for a test database: " +
                                 m_dir.errorString().toStdString());
    m_path = m_dir.filePath(QStringLiteral("db.sqlite"));
    open();
}

TempDatabase::~TempDatabase() = default;

Database &TempDatabase::reopen()
{
    m_db.reset();
    open();
    return *m_db;
}

void TempDatabase::open()
{
    m_db = Database::openWorker(m_path);
    // The first statement makes the tables; the case starts on a ready file.
    await(m_db->customSelect(QStringLiteral("SELECT 1")));
}
