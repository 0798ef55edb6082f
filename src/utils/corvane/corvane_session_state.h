#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// What the transport needs of the session: the token of the moment and a way to end a session
// that the server rejected. The service client (`Corvane`) implements it; tests use a small
// fake. The transport reads `token()` at every use and never keeps it beyond one request.
class CorvaneSessionState
{
public:
    virtual ~CorvaneSessionState() = default;

    // The session token, or none while nobody is signed in.
    virtual std::optional<QString> token() const = 0;

    // The server answered "Requires-login" to a command sent with the token in force (a single
    // command or one of a gateway batch): sign out as a rejected session (`Corvane.logout`
    // with `session` true). The failing command waits for this before it fails. Must not
    // throw.
    virtual QCoro::Task<> signOutRejectedSession() = 0;
};
