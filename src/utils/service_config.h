#pragma once

#include <QString>
#include <QUrl>

// Where the service lives. The defaults come from the build configuration; tests point the
// client at the loopback service double with the setters before anything sends a request.
class ServiceConfig
{
public:
    // Base address of the service ("https://host"), used by server commands and uploads.
    static QUrl baseUrl();
    static void setBaseUrl(const QUrl &url);

    // Address of the web host that serves the version file and receives diagnostics uploads.
    static QUrl webUrl();
    static void setWebUrl(const QUrl &url);

    // The service's domain name: the connectivity check resolves it, and links to its "www." and
    // "api." hosts are rewritten to the base address.
    static QString domain();
    static void setDomain(const QString &domain);

    // Whether `host` is one of the service's own: the base and web hosts, the domain and its
    // "www." and "api." hosts (any case). A host that merely holds the service's name is not.
    static bool isServiceHost(const QString &host);

    // Host name of the base address, which names the session cookie. It follows the base address
    // unless set on its own (tests run on 127.0.0.1 yet want the real cookie name).
    static QString host();
    static void setHost(const QString &host);

    // Name of the session cookie: "v", the first label of the host and "forever"
    // ("vwwwforever" for a host "www.<domain>").
    static QString foreverCookieName();

    // Back to the build configuration.
    static void reset();
};
