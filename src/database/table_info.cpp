/*
 * Turns column and table descriptions into SQL text and answers lookups on them. createStatement
 * joins the text of each column's definition with the table constraint, and both quote identifiers
 * through the same helper.
 */
#include "database/table_info.h"

namespace {

QString quoted(const QString &identifier)
{
    QString escaped = identifier;
    // Doubling keeps an inner quote part of the name: a"b becomes "a""b".
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

QString ColumnInfo::definition() const
{
    QString text = quoted(name) + QLatin1Char(' ') + sqlType;
    if (!constraint.isEmpty())
        text += QLatin1Char(' ') + constraint;
    return text;
}

TableInfo::TableInfo(QString name, std::vector<ColumnInfo> columns, QStringList primaryKey,
                     QString tableConstraint)
    : m_name(std::move(name)), m_columns(std::move(columns)), m_primaryKey(std::move(primaryKey)),
      m_tableConstraint(std::move(tableConstraint))
{}

// The pointer aims into m_columns, so it is valid only while this TableInfo lives unchanged; an
// unknown name gives null.
const ColumnInfo *TableInfo::column(const QString &name) const
{
    for (const ColumnInfo &c : m_columns) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

QStringList TableInfo::columnNames() const
{
    QStringList names;
    for (const ColumnInfo &c : m_columns)
        names.append(c.name);
    return names;
}

TableInfo TableInfo::createAlias(const QString &alias) const
{
    TableInfo copy = *this;
    copy.m_alias = alias;
    return copy;
}

QString TableInfo::createStatement() const
{
    QStringList parts;
    for (const ColumnInfo &c : m_columns)
        parts.append(c.definition());
    if (!m_tableConstraint.isEmpty())
        parts.append(m_tableConstraint);
    // Both values go into one arg call, so a %1 inside a name or constraint is not substituted
    // again.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2);")
        .arg(quoted(m_name), parts.join(QStringLiteral(", ")));
}
