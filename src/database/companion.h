#pragma once

#include "database/column_value.h"
#include "database/sql_value.h"
#include "database/table_info.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The columns of one row to insert or upsert, each present or absent.
class Companion
{
public:
    struct Entry
    {
        QString field;                 // the companion's field name
        QString column;                // the SQL column ("rowid" for the row number)
        std::optional<SqlValue> value; // none when absent
        // The value as `toString` writes it, worked out only when asked: every row written
        // lists its entries, and only a printed row needs the texts (a date in ISO form).
        QString (*describeValue)(const void *column) = nullptr;
        const void *source = nullptr; // the companion's column, while it lives

        QString text() const
        {
            return describeValue ? describeValue(source) : QStringLiteral("absent");
        }
    };

    virtual ~Companion() = default;
    virtual const TableInfo &table() const = 0;
    virtual QString className() const = 0;
    // Every column in table order (the row number last where the table has one).
    virtual std::vector<Entry> entries() const = 0;

    // The present columns by column name, as statement parameters.
    std::vector<std::pair<QString, SqlValue>> toColumns() const;
    // "<ClassName>(<field>: <value or absent>, ...)".
    QString toString() const;
    // The problems of this row: on insert, each required column that is absent (by field name);
    // any present NULL in a column that is not nullable.
    QStringList validateIntegrity(bool isInserting) const;

protected:
    static QString text(const SqlValue &v);
    template <typename T>
    static Entry entry(const char *field, const char *column, const ColumnValue<T> &v)
    {
        Entry e{QString::fromLatin1(field), QString::fromLatin1(column), std::nullopt};
        if (v.present()) {
            e.value = encode(v.value());
            e.describeValue = &describeColumn<T>;
            e.source = &v;
        }
        return e;
    }

private:
    template <typename T> static QString describeColumn(const void *column)
    {
        return describe(static_cast<const ColumnValue<T> *>(column)->value());
    }
    static SqlValue encode(qint64 v) { return v; }
    static SqlValue encode(const QString &v) { return v; }
    static SqlValue encode(bool v) { return SqlValues::boolean(v); }
    static SqlValue encode(const QDateTime &v) { return SqlValues::dateTime(v); }
    template <typename T> static SqlValue encode(const std::optional<T> &v)
    {
        return v ? encode(*v) : SqlValues::null();
    }
    static QString describe(qint64 v) { return QString::number(v); }
    static QString describe(const QString &v) { return v; }
    static QString describe(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString describe(const QDateTime &v) { return v.toString(Qt::ISODateWithMs); }
    template <typename T> static QString describe(const std::optional<T> &v)
    {
        return v ? describe(*v) : QStringLiteral("null");
    }
};
