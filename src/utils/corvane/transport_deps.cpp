#include "utils/corvane/transport_deps.h"

#include "utils/extensions/duration_ex.h"
#include "utils/extensions/string_extension.h"
#include "utils/rebol_tools.h"

#include <stdexcept>

namespace TransportDeps {

QString toArgs(const Json &value)
{
    return RebolTools::toArgs(value);
}

QString toRebol(const Json &value)
{
    return RebolTools::toRebol(value);
}

QString fixHex(const QString &text)
{
    return StringExtension::fixHex(text);
}

QString shortTextPrecise(std::chrono::microseconds duration)
{
    return DurationEx::shortText(duration, {.precise = true});
}

bool logSiteCalls()
{
    return false;
}
bool logSiteResults()
{
    return false;
}
bool noThrumlet()
{
    return false;
}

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
