#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

// One value bound to, or read from, an SQLite statement: NULL, INTEGER, REAL, TEXT or BLOB.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;
// Parameters bound in order to ?1, ?2 ... (named parameters such as ":key" count in the order
// of their first appearance, which is how SQLite numbers them).
using SqlParams = std::vector<SqlValue>;

namespace SqlValues {

inline SqlValue null()
{
    return std::monostate{};
}
inline SqlValue integer(qint64 v)
{
    return v;
}
inline SqlValue text(const QString &v)
{
    return v;
}
inline SqlValue optionalText(const std::optional<QString> &v)
{
    return v ? SqlValue(*v) : SqlValue(std::monostate{});
}
// Date-time columns hold whole seconds since the epoch, the fraction dropped toward zero.
inline qint64 seconds(const QDateTime &t)
{
    return t.toMSecsSinceEpoch() / 1000;
}
inline SqlValue dateTime(const QDateTime &t)
{
    return seconds(t);
}
inline SqlValue optionalDateTime(const std::optional<QDateTime> &t)
{
    return t ? SqlValue(seconds(*t)) : SqlValue(std::monostate{});
}
inline SqlValue boolean(bool v)
{
    return qint64(v ? 1 : 0);
}
inline SqlValue optionalBoolean(const std::optional<bool> &v)
{
    return v ? boolean(*v) : SqlValue(std::monostate{});
}
inline bool isNull(const SqlValue &v)
{
    return std::holds_alternative<std::monostate>(v);
}
// The value as text for messages: NULL as "null".
QString describe(const SqlValue &v);

} // namespace SqlValues

// One row of a select: the statement's column names (shared by all its rows) and the values.
// The readers answer none for NULL and throw DatabaseException for a missing column, a value
// of another kind or a time out of range.
class SqlRow
{
public:
    SqlRow(std::shared_ptr<const QStringList> columns, std::vector<SqlValue> values)
        : m_columns(std::move(columns)), m_values(std::move(values))
    {}

    const QStringList &columns() const { return *m_columns; }
    const std::vector<SqlValue> &values() const { return m_values; }
    const SqlValue &value(const QString &column) const;
    const SqlValue &at(int index) const { return m_values.at(std::size_t(index)); }

    std::optional<qint64> readInt(const QString &column) const;
    std::optional<double> readDouble(const QString &column) const;
    std::optional<QString> readText(const QString &column) const;
    // 0 is false, any other integer true.
    std::optional<bool> readBool(const QString &column) const;
    // Seconds since the epoch read back as a local date-time; a time beyond the years 1 to 9999
    // throws DatabaseException.
    std::optional<QDateTime> readDateTime(const QString &column) const;

private:
    std::shared_ptr<const QStringList> m_columns;
    std::vector<SqlValue> m_values;
};
