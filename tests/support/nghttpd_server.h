#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// nghttpd (Debian's nghttp2-server) as an independent HTTP/2 peer for transport tests: started
// on a port of 127.0.0.1 that the system picks, with the process's test certificate, serving
// the files of its own folder, and verbose, so a test reads what the client offered in the TLS
// handshake and which header fields it sent. Stopped (by its process id) with the object.
class NghttpdServer
{
public:
    NghttpdServer();
    ~NghttpdServer();
    NghttpdServer(const NghttpdServer &) = delete;
    NghttpdServer &operator=(const NghttpdServer &) = delete;

    // Whether the program is installed.
    static bool available();

    // Writes a file under the served folder ("v1/me" -> <docroot>/v1/me).
    bool serve(const QString &path, const QByteArray &content);

    // Starts the server and waits until it listens; false with the reason in `why`.
    bool start(QString *why);

    quint16 port() const { return m_port; }
    QUrl baseUrl() const;
    // Everything the server printed so far.
    QString log();

private:
    quint16 listeningPort() const;

    QTemporaryDir m_folder;
    QProcess m_process;
    QString m_log;
    quint16 m_port = 0;
};
