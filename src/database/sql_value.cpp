/*
 * Turns the loosely typed values of a row into the type a caller asks for. The typed readers find
 * their value by column name through one lookup, answer none for NULL and throw on a mismatch
 * rather than convert text to numbers. Booleans and date-times are read through the integer
 * reader, so they share its checks.
 */
#include "database/sql_value.h"

#include "database/database_exception.h"
#include "utils/extensions/date_time_ex.h"

// For messages only, as it loses detail: a blob shows just its size, such as "<3 bytes>", a double
// is cut to six significant digits, and the text "null" looks the same as NULL.
QString SqlValues::describe(const SqlValue &v)
{
    if (const auto *i = std::get_if<qint64>(&v))
        return QString::number(*i);
    if (const auto *d = std::get_if<double>(&v))
        return QString::number(*d);
    if (const auto *s = std::get_if<QString>(&v))
        return *s;
    if (const auto *b = std::get_if<QByteArray>(&v))
        return QStringLiteral("<%1 bytes>").arg(b->size());
    return QStringLiteral("null");
}

const SqlValue &SqlRow::value(const QString &column) const
{
    // The match is case-sensitive, and when two result columns share a name the first one wins.
    const qsizetype index = m_columns->indexOf(column);
    if (index < 0)
        throw DatabaseException(QStringLiteral("No column named %1 in the row").arg(column));
    return m_values.at(std::size_t(index));
}

std::optional<qint64> SqlRow::readInt(const QString &column) const
{
    const SqlValue &v = value(column);
    if (SqlValues::isNull(v))
        return std::nullopt;
    if (const auto *i = std::get_if<qint64>(&v))
        return *i;
    throw DatabaseException(QStringLiteral("The column %1 does not hold an integer").arg(column));
}

std::optional<double> SqlRow::readDouble(const QString &column) const
{
    const SqlValue &v = value(column);
    if (SqlValues::isNull(v))
        return std::nullopt;
    if (const auto *d = std::get_if<double>(&v))
        return *d;
    // A whole number may arrive as INTEGER, so it is widened; beyond 2^53 the result may be
    // rounded.
    if (const auto *i = std::get_if<qint64>(&v))
        return double(*i);
    throw DatabaseException(QStringLiteral("The column %1 does not hold a number").arg(column));
}

std::optional<QString> SqlRow::readText(const QString &column) const
{
    const SqlValue &v = value(column);
    if (SqlValues::isNull(v))
        return std::nullopt;
    if (const auto *s = std::get_if<QString>(&v))
        return *s;
    throw DatabaseException(QStringLiteral("The column %1 does not hold text").arg(column));
}

std::optional<bool> SqlRow::readBool(const QString &column) const
{
    const auto i = readInt(column);
    if (!i)
        return std::nullopt;
    return *i != 0;
}

std::optional<QDateTime> SqlRow::readDateTime(const QString &column) const
{
    const auto seconds = readInt(column);
    if (!seconds)
        return std::nullopt;
    // Only a damaged or edited file holds such a time: the client writes none.
    if (*seconds < DateTimeEx::firstMSecs / 1000 || *seconds > DateTimeEx::lastMSecs / 1000) {
        throw DatabaseException(
            QStringLiteral("The column %1 holds a time beyond the years 1 to 9999 (%2 seconds)")
                .arg(column)
                .arg(*seconds));
    }
    // The range check has to come first, since it also keeps this multiplication from overflowing.
    // A stored 1700000000 becomes 1700000000000 milliseconds.
    return QDateTime::fromMSecsSinceEpoch(*seconds * 1000, Qt::LocalTime);
}
