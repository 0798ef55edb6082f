/*
 * Derives a row's statement parameters, printed form and integrity problems from the one list that
 * entries() returns, so all three follow the same order and the same notion of absent.
 */
#include "database/companion.h"

std::vector<std::pair<QString, SqlValue>> Companion::toColumns() const
{
    std::vector<std::pair<QString, SqlValue>> columns;
    for (const Entry &e : entries()) {
        // A present NULL passes this test and is written; only an absent column is left out.
        if (e.value)
            columns.emplace_back(e.column, *e.value);
    }
    return columns;
}

QString Companion::toString() const
{
    QStringList parts;
    for (const Entry &e : entries())
        parts.append(e.field + QStringLiteral(": ") + e.text());
    return className() + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QStringList Companion::validateIntegrity(bool isInserting) const
{
    QStringList problems;
    for (const Entry &e : entries()) {
        const ColumnInfo *column = table().column(e.column);
        if (!column)
            continue;
        if (!e.value) {
            if (isInserting && column->requiredOnInsert)
                problems.append(e.field + QStringLiteral(" is required, but not present"));
            // An absent value has no NULL to check, and outside an insert it is no problem.
            continue;
        }
        if (SqlValues::isNull(*e.value) && !column->nullable())
            problems.append(e.field + QStringLiteral(" must not be null"));
    }
    return problems;
}
