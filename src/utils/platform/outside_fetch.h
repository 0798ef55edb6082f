#pragma once

#include "framework/lifeline.h"

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>

class QNetworkReply;

// Reads pictures and pages from addresses that outside input names (avatars, project
// pictures, the icons web sites publish for themselves). Such a request never carries the
// session: it sends no cookie and keeps none, answers no credential challenge, goes to http
// and https addresses only and follows no redirect to a less safe one. Every request goes
// through `HttpCall` with a cap on its size, an idle time-out and an overall deadline, so a
// huge, silent or trickling server cannot hold the client.
//
// With a cache folder, answers are kept on disk under the server's caching rules and read
// from there first.
class OutsideFetch : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        qint64 maxBytes = 4 * 1024 * 1024;
        // No byte moving for this long ends the request.
        std::chrono::milliseconds timeout{15'000};
        // The whole request, redirects included, ends within this.
        std::chrono::milliseconds deadline{30'000};
        int maxRedirects = 5;
    };

    struct Result
    {
        // False when no answer arrived (refused address, network failure, time-out, too large).
        bool answered = false;
        int status = 0;
        QByteArray body;
        QString contentType;
        // Where the answer came from after redirects.
        QUrl finalUrl;
        // What went wrong, for the console.
        QString error;

        bool ok() const { return answered && status >= 200 && status < 300; }
    };

    // `cacheFolder` empty: nothing is kept on disk.
    explicit OutsideFetch(const QString &cacheFolder = {}, QObject *parent = nullptr);

    // Whether an address may be fetched at all: http or https with a host.
    static bool isFetchable(const QUrl &url);

    // One GET; never throws.
    QCoro::Task<Result> get(QUrl url, Limits limits);

    QNetworkAccessManager &network() { return m_network; }

private:
    QNetworkAccessManager m_network;
    Lifeline m_lifeline;
};
