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
// The transfer time-out ends a server that falls silent; a large file that keeps arriving is
// never cut, however long it takes.
class FigmaHttp2Transport : public FigmaTransport
{
public:
    explicit FigmaHttp2Transport(
        std::chrono::milliseconds transferTimeout = HttpCallOptions::defaultTransferTimeout);

    QCoro::Task<Answer> send(QUrl address, Headers headers) override;

private:
    std::chrono::milliseconds m_transferTimeout;
};

} // namespace figma
