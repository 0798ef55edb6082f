#pragma once

#include <QString>

#include <stdexcept>

// A failed statement, open or conversion of the local database; the message is the text that
// SQLite (or the failing step) gave.
class DatabaseException : public std::runtime_error
{
public:
    explicit DatabaseException(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {}

    QString message() const { return m_message; }

private:
    QString m_message;
};
