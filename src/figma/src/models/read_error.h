#pragma once

#include <QString>

#include <stdexcept>

namespace figma {

// Why a design-file answer could not be read. One bad member fails the whole answer: the
// viewer shows the message, and nothing of a half-read tree survives.
class ReadError : public std::runtime_error
{
public:
    enum class Kind {
        // A member of the wrong JSON kind, or a required member missing.
        type,
        // A text that is none of an enumeration's wire strings.
        invalidArgument,
        // A text that should hold a number or a date-time and does not.
        format,
        // A node whose "type" names no kind the model knows.
        unsupported,
    };

    ReadError(Kind kind, const QString &message);

    Kind kind() const { return m_kind; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    Kind m_kind;
};

} // namespace figma
