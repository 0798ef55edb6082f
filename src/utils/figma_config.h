#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

// Where the design service lives, beside `ServiceConfig` (the client's own service). The
// defaults come from the build configuration; the stand-in service and the tests point the
// design-file client at a loopback server with the setters before anything sends a request.
class FigmaConfig
{
public:
    // The REST interface: scheme, host and port ("https://api.figma.com"), no path.
    static QUrl apiUrl();
    static void setApiUrl(const QUrl &url);

    // The host of the service's web pages, as file addresses name it ("www.figma.com", or
    // "127.0.0.1:8443" with a port): a pasted address must start with "https://" and this.
    static QString webHost();
    static void setWebHost(const QString &host);

    // Certificates trusted beside the system's authorities for the design service: a loopback
    // server's own certificate. Never a way around verification: the peer is still checked.
    static QList<QSslCertificate> extraCaCertificates();
    static void setExtraCaCertificates(const QList<QSslCertificate> &certificates);

    // The TLS set-up of every request to the design service: the system's default with the
    // extra authorities added.
    static QSslConfiguration sslConfiguration();

    // Back to the build configuration.
    static void reset();
};
