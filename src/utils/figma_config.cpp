/*
 * Keeps the design service's addresses and extra certificates in one process-wide object, which
 * the setters overwrite and the getters copy from. A TLS configuration already handed out does not
 * follow later changes.
 */
#include "utils/figma_config.h"

namespace {

struct Config
{
    QUrl apiUrl{QStringLiteral("https://" CORVANE_FIGMA_API_HOST)};
    QString webHost{QStringLiteral(CORVANE_FIGMA_WEB_HOST)};
    QList<QSslCertificate> extraCaCertificates;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
Config &config()
{
    static Config c;
    return c;
}

} // namespace

QUrl FigmaConfig::apiUrl()
{
    return config().apiUrl;
}

void FigmaConfig::setApiUrl(const QUrl &url)
{
    config().apiUrl = url;
}

QString FigmaConfig::webHost()
{
    return config().webHost;
}

void FigmaConfig::setWebHost(const QString &host)
{
    config().webHost = host;
}

QList<QSslCertificate> FigmaConfig::extraCaCertificates()
{
    return config().extraCaCertificates;
}

void FigmaConfig::setExtraCaCertificates(const QList<QSslCertificate> &certificates)
{
    config().extraCaCertificates = certificates;
}

QSslConfiguration FigmaConfig::sslConfiguration()
{
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    if (!config().extraCaCertificates.isEmpty())
        ssl.addCaCertificates(config().extraCaCertificates);
    return ssl;
}

void FigmaConfig::reset()
{
    // A fresh object takes the member defaults again, so a field added to the struct is reset as
    // well.
    config() = Config{};
}
