#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// How a column's values are kept in SQLite (the rules every statement relies on).
enum class ColumnKind {
    integer,  // INTEGER
    text,     // TEXT
    dateTime, // INTEGER, whole seconds since the epoch, read back as local time
    boolean,  // INTEGER, 1 or 0
    json,     // TEXT holding JSON
};

struct ColumnInfo
{
    QString name;       // the SQL name
    QString field;      // the name in the row records and companions
    QString sqlType;    // "INTEGER" or "TEXT"
    QString constraint; // exactly as declared; empty makes the column nullable
    ColumnKind kind = ColumnKind::text;
    bool requiredOnInsert = false;

    bool nullable() const { return !constraint.contains(QStringLiteral("NOT NULL")); }
    QString definition() const;
};

// One table of the schema: its SQL name (or alias), columns in order, primary key and table
// constraint.
class TableInfo
{
public:
    TableInfo(QString name, std::vector<ColumnInfo> columns, QStringList primaryKey,
              QString tableConstraint = {});

    QString actualTableName() const { return m_name; }
    // The alias when there is one, otherwise the table's name.
    QString aliasedName() const { return m_alias.isEmpty() ? m_name : m_alias; }
    const std::vector<ColumnInfo> &columns() const { return m_columns; }
    const ColumnInfo *column(const QString &name) const;
    QStringList columnNames() const;
    const QStringList &primaryKey() const { return m_primaryKey; }
    QString tableConstraint() const { return m_tableConstraint; }

    // The same table under another name ("excluded" names the row an upsert failed to insert).
    TableInfo createAlias(const QString &alias) const;

    // "CREATE TABLE IF NOT EXISTS" with the column definitions and the table constraint.
    QString createStatement() const;

private:
    QString m_name;
    QString m_alias;
    std::vector<ColumnInfo> m_columns;
    QStringList m_primaryKey;
    QString m_tableConstraint;
};
