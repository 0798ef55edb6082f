#include "figma/src/client/figma_http2_transport.h"

#include "utils/figma_config.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QScopedPointer>
#include <QSslConfiguration>

#include <memory>

namespace figma {

FigmaHttp2Transport::FigmaHttp2Transport(std::chrono::milliseconds transferTimeout)
    : m_transferTimeout(transferTimeout)
{}

QCoro::Task<FigmaTransport::Answer> FigmaHttp2Transport::send(QUrl address, Headers headers)
{
    QNetworkRequest request(address);
    // HTTP/2 with prior knowledge: "allowed" would also offer HTTP/1.1 and fall back to it.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::Http2DirectAttribute, true);
    QSslConfiguration ssl = FigmaConfig::sslConfiguration();
    ssl.setAllowedNextProtocols({QSslConfiguration::ALPNProtocolHTTP2});
    request.setSslConfiguration(ssl);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    HttpCallOptions options;
    options.transferTimeout = m_transferTimeout;
    options.deadline = deadline;
    options.maxAnswerBytes = maxAnswerBytes;
    options.redirects = HttpRedirects::none;

    // The manager is this call's alone: its connection is closed with it. It goes once the
    // event loop is back, not while the call unwinds: a request cut off by a time-out is still
    // being taken down by the network thread, whose last events must find their objects.
    const std::unique_ptr<QNetworkAccessManager, QScopedPointerDeleteLater> network(
        new QNetworkAccessManager);
    const HttpAnswer answer = co_await HttpCall::get(*network, std::move(request), options);
    co_return Answer{answer.status, answer.body};
}

} // namespace figma
