/*
 * Keeps the service addresses in one function-local Config shared by the getters and setters. The
 * host name and the cookie name are worked out at each call, so they follow later changes of the
 * base address.
 */
#include "utils/service_config.h"

namespace {

struct Config
{
    QUrl baseUrl{QStringLiteral(CORVANE_BASE_URL)};
    QUrl webUrl{QStringLiteral("https://" CORVANE_WEB_HOST)};
    QString domain{QStringLiteral(CORVANE_DOMAIN)};
    QString host; // empty: the host of baseUrl
};

Config &config()
{
    static Config c;
    return c;
}

} // namespace

QUrl ServiceConfig::baseUrl()
{
    return config().baseUrl;
}
void ServiceConfig::setBaseUrl(const QUrl &url)
{
    config().baseUrl = url;
}
QUrl ServiceConfig::webUrl()
{
    return config().webUrl;
}
void ServiceConfig::setWebUrl(const QUrl &url)
{
    config().webUrl = url;
}
QString ServiceConfig::domain()
{
    return config().domain;
}
void ServiceConfig::setDomain(const QString &domain)
{
    config().domain = domain;
}

bool ServiceConfig::isServiceHost(const QString &host)
{
    const QString name = host.toLower();
    // An empty name must be refused first, since it would equal the host of an address that has
    // none.
    if (name.isEmpty())
        return false;
    const QString domain = config().domain.toLower();
    return name == config().baseUrl.host().toLower() || name == config().webUrl.host().toLower() ||
           (!domain.isEmpty() && (name == domain || name == QStringLiteral("www.") + domain ||
                                  name == QStringLiteral("api.") + domain));
}

QString ServiceConfig::host()
{
    return config().host.isEmpty() ? config().baseUrl.host() : config().host;
}

void ServiceConfig::setHost(const QString &host)
{
    config().host = host;
}

QString ServiceConfig::foreverCookieName()
{
    return QStringLiteral("v") + host().section(QLatin1Char('.'), 0, 0) + QStringLiteral("forever");
}

// A fresh Config takes its values from the member initialisers, which also clears a host set
// separately.
void ServiceConfig::reset()
{
    config() = Config{};
}
