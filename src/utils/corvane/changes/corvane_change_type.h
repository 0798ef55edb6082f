#pragma once

#include "framework/enum_table.h"

#include <QList>
#include <QString>

#include <optional>

// The kinds of change value the server keeps; each moves whenever something of its domain
// changes. The poll answer names them by their server names, the stored record by their store
// names; three are kept between runs.
enum class CorvaneChangeType {
    id,
    planner,
    chat,
    count,
    project,
    projectPersona,
    taskLog,
    wiki,
    system,
    sharedFile,
    tableRecord,
    systemNote,
    webMail,
};

struct CorvaneChangeTypeInfo
{
    const char *storeName;
    bool saved;
    const char *serverName;
};

const EnumTable<CorvaneChangeType, CorvaneChangeTypeInfo> &enumTableOf(CorvaneChangeType);

namespace CorvaneChangeTypes {

QString storeName(CorvaneChangeType type);
QString serverName(CorvaneChangeType type);
bool saved(CorvaneChangeType type);
std::optional<CorvaneChangeType> fromServerName(const QString &name);
// By store name.
std::optional<CorvaneChangeType> fromName(const QString &name);
// The kinds kept between runs, in kind order.
const QList<CorvaneChangeType> &saveList();

} // namespace CorvaneChangeTypes
