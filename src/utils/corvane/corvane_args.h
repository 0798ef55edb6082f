#pragma once

#include "utils/extensions/json.h"

#include <QString>

// The arguments of a server command: either text, sent exactly as given, or a value that is
// written in the server's block notation (`toArgs`) when the command goes out. No value gives
// the empty argument text. A JSON string counts as text, as it is already an argument text.
class CorvaneArgs
{
public:
    CorvaneArgs() = default;
    CorvaneArgs(const QString &text) : m_value(toStd(text)) {}
    CorvaneArgs(const char *text) : m_value(text) {}
    CorvaneArgs(Json value) : m_value(std::move(value)) {}

    // The argument text that goes into the request.
    QString text() const;

    const Json &value() const { return m_value; }

private:
    Json m_value;
};
