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

    // Host name the connectivity check resolves.
    static QString domain();
    static void setDomain(const QString &domain);

    // Back to the build configuration.
    static void reset();
};
