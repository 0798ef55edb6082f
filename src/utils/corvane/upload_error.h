#pragma once

#include <QString>

#include <stdexcept>

// A failed upload (the diagnostics copy of the database, a file sent to a discussion): the file
// could not be read, the request got no HTTP answer, or the server refused it.
class UploadError : public std::runtime_error
{
public:
    explicit UploadError(const QString &message) : std::runtime_error(message.toStdString()) {}
};
