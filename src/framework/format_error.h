#pragma once

#include <QString>

#include <stdexcept>

// A value handed to an operation is not of a form it accepts (a member of a list that is
// neither of the kinds allowed, say). The message says which value and what was expected.
class FormatError : public std::runtime_error
{
public:
    explicit FormatError(const QString &message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromStdString(what()); }
};
