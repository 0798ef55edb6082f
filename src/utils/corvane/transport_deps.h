#pragma once

// TEMPORARY: the calls the transport makes into the local database, which is still being
// built. They forward to `Database` once it is on main; this file then goes away.

#include "utils/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

namespace TransportDeps {

void insertLogEntry(const QString &type, const Json &data, const Json &error = nullptr,
                    const std::optional<QDateTime> &ts = {},
                    const std::optional<qint64> &value = {});

QCoro::Task<std::optional<qint64>> saveItem(const QString &type, const QString &id,
                                            const QString &data);
QCoro::Task<std::optional<Json>> loadItem(const QString &type, const QString &id);

} // namespace TransportDeps
