#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <utility>

namespace figma {

// How the design-file client's requests travel: one GET with the given headers, answered with
// the status and the raw body. The client judges both; a transport only carries them, and a
// failure to get any answer (connection, TLS, HTTP/2, time-out) is its exception, passed on.
// The process-wide instance speaks HTTP/2 over TLS (`FigmaHttp2Transport`); tests install a
// double (see framework/seam.h for the rule of installing).
class FigmaTransport
{
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    struct Answer
    {
        // None when the answer carried no status at all; the client counts that as 200.
        std::optional<int> status;
        QByteArray body;
    };

    virtual ~FigmaTransport() = default;

    virtual QCoro::Task<Answer> send(QUrl address, Headers headers) = 0;

    static std::shared_ptr<FigmaTransport> instance();
    // An empty pointer restores the HTTP/2 transport.
    static void setInstance(std::shared_ptr<FigmaTransport> transport);
};

} // namespace figma
