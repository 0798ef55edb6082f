#include "utils/corvane/transport_deps.h"

#include <stdexcept>

namespace TransportDeps {

QString toArgs(const Json &)
{
    throw std::logic_error("block-notation encoder not available yet");
}

QString toRebol(const Json &value)
{
    // Stand-in for quoted text only.
    QString text = fromStd(value.get<std::string>());
    text.replace(QLatin1Char('^'), QStringLiteral("^^"))
        .replace(QLatin1Char('"'), QStringLiteral("^\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString fixHex(const QString &text)
{
    return text;
}

QString shortTextPrecise(std::chrono::microseconds duration)
{
    return QString::number(duration.count() / 1000) + QStringLiteral("ms");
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
