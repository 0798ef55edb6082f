/*
 * Builds scripted replies: the factories start from a default reply, and the modifiers change one
 * aspect of a copy, so a shared reply can be varied without affecting other users. Nothing is sent
 * here; the connections act on the fields.
 */
#include "fake_reply.h"

#include <algorithm>

FakeReply FakeReply::text(const QByteArray &body, int status, const QByteArray &contentType)
{
    FakeReply reply;
    reply.status = status;
    reply.body = body;
    // Pass an empty type to send no Content-Type at all.
    if (!contentType.isEmpty())
        reply.headers.append({"Content-Type", contentType});
    return reply;
}

FakeReply FakeReply::json(const Json &value, int status)
{
    return text(QByteArray::fromStdString(value.dump()), status, "application/json");
}

FakeReply FakeReply::apiSuccess(const Json &data)
{
    return json(Json{{"returncode", "success"}, {"data", data}});
}

FakeReply FakeReply::apiFailure(const Json &returncode)
{
    return json(Json{{"returncode", returncode}});
}

FakeReply FakeReply::notFound(const QByteArray &body)
{
    return text(body, 404);
}

FakeReply FakeReply::cutBeforeAnswer()
{
    FakeReply reply;
    reply.mode = Mode::CutBeforeAnswer;
    return reply;
}

FakeReply FakeReply::neverAnswer()
{
    FakeReply reply;
    reply.mode = Mode::NeverAnswer;
    return reply;
}

FakeReply FakeReply::delayed(int ms) const
{
    FakeReply reply = *this;
    reply.delayMs = ms;
    return reply;
}

FakeReply FakeReply::withHeader(const QByteArray &name, const QByteArray &value) const
{
    FakeReply reply = *this;
    // Adds and does not replace: after text(), a second "Content-Type" is sent as well, while
    // header() still returns the first.
    reply.headers.append({name, value});
    return reply;
}

FakeReply FakeReply::withStatus(int status) const
{
    FakeReply reply = *this;
    reply.status = status;
    return reply;
}

FakeReply FakeReply::cutMidBody() const
{
    FakeReply reply = *this;
    reply.mode = Mode::CutMidBody;
    return reply;
}

FakeReply FakeReply::held() const
{
    FakeReply reply = *this;
    // There is one mode per reply, so this overrides an earlier cutMidBody().
    reply.mode = Mode::Held;
    return reply;
}

FakeReply FakeReply::chunkedBody() const
{
    FakeReply reply = *this;
    reply.chunked = true;
    return reply;
}

FakeReply FakeReply::closingConnection() const
{
    FakeReply reply = *this;
    reply.closeAfter = true;
    return reply;
}

FakeReply FakeReply::trickled(int pieces, int gapMs) const
{
    FakeReply reply = *this;
    // At least one part, since the connections divide by this number.
    reply.pieces = std::max(1, pieces);
    reply.pieceGapMs = gapMs;
    return reply;
}

QByteArray FakeReply::header(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    // A null array means absent, which the connections test with isNull() before adding their own
    // header.
    return {};
}
