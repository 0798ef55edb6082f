#pragma once

#include "figma/src/client/figma_transport.h"
#include "framework/http_call.h"

#include <chrono>

namespace figma {

// The design service's requests over HTTP/2 on TLS, through `HttpCall`. Each request gets a
// network manager, and so a connection, of its own, closed when the answer is in. Only "h2" is
// offered in the TLS handshake: a server that cannot speak HTTP/2 fails the request, there is
// no fall-back to HTTP/1.1. No redirect is followed (the service answers its resources where
// they are asked for; a 3xx reaches the client as a status). The peer's certificate is always
// verified, against the system's authorities and `FigmaConfig`'s extra ones.
//
// The transfer time-out ends a server that falls silent. A design file may be hundreds of
// megabytes that take minutes to arrive: its request is bounded by a deadline and a cap sized
// to that (`deadline`, `maxAnswerBytes`), far above any other request's.
class FigmaHttp2Transport : public FigmaTransport
{
public:
    static constexpr std::chrono::milliseconds deadline{15 * 60 * 1000};
    static constexpr qint64 maxAnswerBytes = 256LL * 1024 * 1024;

    explicit FigmaHttp2Transport(
        std::chrono::milliseconds transferTimeout = HttpCallOptions::defaultTransferTimeout);

    QCoro::Task<Answer> send(QUrl address, Headers headers) override;

private:
    std::chrono::milliseconds m_transferTimeout;
};

} // namespace figma
