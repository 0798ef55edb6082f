/*
 * Stores nothing: log entries are dropped, and saving and loading finish at once with an empty
 * optional, which callers must be ready for.
 */
#include "utils/corvane/transport_deps.h"

namespace TransportDeps {

void insertLogEntry(const QString &, const Json &, const Json &, const std::optional<QDateTime> &,
                    const std::optional<qint64> &)
{}

QCoro::Task<std::optional<qint64>> saveItem(const QString &, const QString &, const QString &)
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> loadItem(const QString &, const QString &)
{
    co_return std::nullopt;
}

} // namespace TransportDeps
