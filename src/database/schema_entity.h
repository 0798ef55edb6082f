#pragma once

#include "database/table_info.h"

#include <QString>

// A table or an index of the schema, in the order they are created.
struct SchemaEntity
{
    enum class Kind { table, index };
    Kind kind = Kind::table;
    QString name;
    const TableInfo *table = nullptr; // for tables
    QString indexStatement;           // for indexes, exactly as declared

    QString createStatement() const
    {
        return kind == Kind::table ? table->createStatement() : indexStatement;
    }
};
