#pragma once

// TEMPORARY: the few calls the transport makes into modules that are still being built
// (block-notation encoder, text extensions, durations, preferences, database). Each function
// forwards to the real module once it is on main; this file then goes away.

#include "utils/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

namespace TransportDeps {

QString toArgs(const Json &value);
QString toRebol(const Json &value);
QString fixHex(const QString &text);
QString shortTextPrecise(std::chrono::microseconds duration);

bool logSiteCalls();
bool logSiteResults();
bool noThrumlet();

void insertLogEntry(const QString &type, const Json &data, const Json &error = nullptr,
                    const std::optional<QDateTime> &ts = {},
                    const std::optional<qint64> &value = {});

QCoro::Task<std::optional<qint64>> saveItem(const QString &type, const QString &id,
                                            const QString &data);
QCoro::Task<std::optional<Json>> loadItem(const QString &type, const QString &id);

} // namespace TransportDeps
