#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace figma {

// The design service answered with a status outside 200 to 299. `message` is the answer's body
// as it came, or its start when it is long (the service puts a short JSON object with an "err"
// text there); the viewer shows that text. Its text form is "{code: 404, message: {}}".
class FigmaError : public std::runtime_error
{
public:
    FigmaError(int code, const QString &message);

    // The most of an answer's body that a message keeps, in bytes of UTF-8: the text is shown
    // on the viewer's page and written to the log, and a body may be megabytes.
    static constexpr qsizetype maxMessageBytes = 512;
    // The start of an answer's body as the message: at most `maxMessageBytes` bytes, never cut
    // inside a character.
    static QString messageOf(const QByteArray &body);

    int code() const { return m_code; }
    const QString &message() const { return m_message; }
    // The text form, as what() gives it.
    QString toString() const;

private:
    int m_code;
    QString m_message;
};

} // namespace figma
