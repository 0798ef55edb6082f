#include "figma/src/client/figma_client.h"

#include "figma/src/client/figma_error.h"
#include "figma/src/models/read_error.h"
#include "figma/src/models/service/versions_response.h"
#include "framework/off_thread.h"
#include "utils/extensions/json_pull.h"
#include "utils/extensions/json_reader.h"
#include "utils/extensions/string_extension.h"
#include "utils/figma_config.h"

#include <type_traits>
#include <utility>

namespace figma {

namespace {

// Sends the request, then checks the answer and reads it into its record away from the
// user-interface thread. Nothing of the client is used after the wait.
template <typename Read>
QCoro::Task<std::invoke_result_t<Read &, const Json &>>
fetch(QUrl address, FigmaTransport::Headers headers, Read read)
{
    const FigmaClient::Response response =
        co_await FigmaClient::_send(std::move(address), std::move(headers));
    co_return co_await offThread(
        [response, read] { return read(FigmaClient::readAnswer(response)); });
}

// Answers the service sends before it has read them, so `readAnswer` and `readFileAnswer` tell
// apart alike: text that is not UTF-8, then a status of failure.
void checkAnswer(const FigmaClient::Response &response)
{
    if (!response.body.isValidUtf8())
        throw ReadError(
            ReadError::Kind::format,
            QStringLiteral("The answer of status %1 is not valid UTF-8 text").arg(response.status));
    if (response.status < 200 || response.status > 299)
        throw FigmaError(response.status, FigmaError::messageOf(response.body));
}

QString filePath(const QString &key)
{
    // The key is one path segment whatever it holds: a "/" or "?" in it stays inside it.
    return QStringLiteral("/files/") + StringExtension::encodeUriComponent(key);
}

} // namespace

FigmaClient::FigmaClient(QString token, QString apiVersion)
    : m_token(std::move(token)), m_apiVersion(std::move(apiVersion))
{}

QCoro::Task<User> FigmaClient::getMe() const
{
    return fetch(addressOf(QStringLiteral("/me")), _authHeaders(), &User::fromJson);
}

QCoro::Task<FileResponse> FigmaClient::getFile(QString key) const
{
    const QUrl address = addressOf(filePath(key));
    const FigmaTransport::Headers headers = _authHeaders();
    return [](QUrl address, FigmaTransport::Headers headers) -> QCoro::Task<FileResponse> {
        const Response response = co_await _send(std::move(address), std::move(headers));
        co_return co_await offThread([response] { return readFileAnswer(response); });
    }(address, headers);
}

QCoro::Task<QList<Version>> FigmaClient::getFileVersions(QString key) const
{
    return fetch(addressOf(filePath(key) + QStringLiteral("/versions")), _authHeaders(),
                 [](const Json &object) {
                     VersionsResponse answer = VersionsResponse::fromJson(object);
                     if (!answer.versions)
                         throw ReadError(ReadError::Kind::type,
                                         QStringLiteral("The versions answer has no \"versions\""));
                     return std::move(*answer.versions);
                 });
}

QCoro::Task<Json> FigmaClient::_getFigma(QString path) const
{
    return fetch(addressOf(path), _authHeaders(), [](const Json &object) { return object; });
}

FigmaTransport::Headers FigmaClient::_authHeaders() const
{
    return {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")},
            {QByteArrayLiteral("X-Figma-Token"), m_token.toUtf8()}};
}

QCoro::Task<FigmaClient::Response> FigmaClient::_send(QUrl address, FigmaTransport::Headers headers)
{
    // Kept across the wait: a transport installed meanwhile does not pull this one away.
    const std::shared_ptr<FigmaTransport> transport = FigmaTransport::instance();
    FigmaTransport::Answer answer =
        co_await transport->send(std::move(address), std::move(headers));
    co_return Response{answer.status.value_or(200), std::move(answer.body)};
}

QUrl FigmaClient::addressOf(const QString &path) const
{
    const QUrl api = FigmaConfig::apiUrl();
    QUrl address;
    address.setScheme(QStringLiteral("https"));
    address.setHost(api.host());
    address.setPort(api.port());
    // Tolerant: the %XX of encoded values stay, any other character a path may not hold is
    // encoded.
    address.setPath(QLatin1Char('/') + m_apiVersion + path, QUrl::TolerantMode);
    return address;
}

Json FigmaClient::readAnswer(const Response &response)
{
    checkAnswer(response);
    Json object = readJson(response.body);
    if (!object.is_object())
        throw ReadError(ReadError::Kind::type, QStringLiteral("The answer is not a JSON object"));
    return object;
}

FileResponse FigmaClient::readFileAnswer(const Response &response)
{
    checkAnswer(response);
    JsonPull json(std::string_view(response.body.constData(), std::size_t(response.body.size())));
    // What does not start as an object fails as every answer does.
    bool object = false;
    try {
        object = json.peek() == JsonPull::Kind::object;
    } catch (const JsonReadError &) {
    }
    if (!object)
        readAnswer(response);
    FileResponse file = FileResponse::fromPull(json);
    json.finish();
    return file;
}

} // namespace figma
