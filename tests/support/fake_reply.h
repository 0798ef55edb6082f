#pragma once

#include "utils/extensions/json.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>

// One scripted HTTP answer of the service double, and how it is delivered.
//
//   FakeReply::json({{"a", 1}})                 200, application/json
//   FakeReply::apiSuccess(data)                 {"returncode": "success", "data": data}
//   FakeReply::text("x", 500)                   any status and body
//   FakeReply::json(v).delayed(300)             answered 300 ms after the request arrived
//   FakeReply::text("abcdef").cutMidBody()      head and half the body, then the connection closes
//   FakeReply::cutBeforeAnswer()                the connection closes without an answer
//   FakeReply::neverAnswer()                    the request waits for ever (client time-outs)
//   FakeReply::json(v).held()                   kept back until FakeService::releaseHeld()
//   FakeReply::text(big).trickled(5, 100)       the body in 5 parts, 100 ms apart (a slow line)
struct FakeReply
{
    enum class Mode {
        Answer,          // write the whole answer
        CutBeforeAnswer, // close the connection without writing anything
        CutMidBody,      // write the head (full Content-Length) and half the body, then close
        NeverAnswer,     // write nothing and keep the connection open
        Held,            // kept until FakeService::releaseHeld(), then answered
    };

    int status = 200;
    QByteArray reason; // empty: the standard phrase of `status`
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delayMs = 0;
    Mode mode = Mode::Answer;
    bool chunked = false;    // send the body with chunked transfer coding
    bool closeAfter = false; // "Connection: close" and close after the answer
    int pieces = 1;          // the body is written in this many parts ...
    int pieceGapMs = 0;      // ... this far apart

    static FakeReply text(const QByteArray &body, int status = 200,
                          const QByteArray &contentType = "text/plain; charset=utf-8");
    static FakeReply json(const Json &value, int status = 200);
    // The single-command answer of a successful command.
    static FakeReply apiSuccess(const Json &data);
    // A single-command answer whose "returncode" is not "success".
    static FakeReply apiFailure(const Json &returncode);
    static FakeReply notFound(const QByteArray &body = "not found");
    static FakeReply cutBeforeAnswer();
    static FakeReply neverAnswer();

    // Modifiers on a copy, to chain after a factory.
    FakeReply delayed(int ms) const;
    FakeReply withHeader(const QByteArray &name, const QByteArray &value) const;
    FakeReply withStatus(int status) const;
    FakeReply cutMidBody() const;
    FakeReply held() const;
    FakeReply chunkedBody() const;
    FakeReply closingConnection() const;
    FakeReply trickled(int pieces, int gapMs) const;

    QByteArray header(const QByteArray &name) const; // first match, case-insensitive
};

Q_DECLARE_METATYPE(FakeReply)
