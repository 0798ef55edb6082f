#pragma once

#include "framework/http_call.h"
#include "utils/extensions/json.h"

#include <QString>

#include <exception>
#include <memory>
#include <string>

// Failures of server commands. Every one carries the message text that callers show or log;
// the subclasses add what a caller may want to look at beyond the text. None of them ever holds
// the session token or the password.
class CorvaneException : public std::exception
{
public:
    explicit CorvaneException(QString message);

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

// The request never got an HTTP answer (refused, cut short, timed out, TLS failure, a redirect
// to another site refused). The text is the HTTP layer's own (HttpNoAnswerError), with any
// query stripped from the addresses in it.
class CorvaneNetworkException : public CorvaneException
{
public:
    explicit CorvaneNetworkException(
        QString message, HttpNoAnswerError::Reason reason = HttpNoAnswerError::Reason::network);

    HttpNoAnswerError::Reason reason() const { return m_reason; }

private:
    HttpNoAnswerError::Reason m_reason;
};

// The answer to a single command could not be read: the message is a map of "msg", "url",
// "args" and "returned_body"; `message()` is its "msg".
class CorvaneParseException : public CorvaneException
{
public:
    explicit CorvaneParseException(Json map);

    const Json &map() const { return m_map; }

private:
    Json m_map;
};

// A gateway command failed: the message text and a detail value (the server's error data,
// the decoding error, or null).
class CorvaneGatewayException : public CorvaneException
{
public:
    CorvaneGatewayException(QString message, Json detail = nullptr);

    const Json &detail() const { return *m_detail; }

private:
    // Shared: a failure is copied on its way to the caller (into an exception_ptr), and a
    // detail may be as large as the service cared to make it.
    std::shared_ptr<const Json> m_detail;
};
