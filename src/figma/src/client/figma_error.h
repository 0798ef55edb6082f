#pragma once

#include <QString>

#include <stdexcept>

namespace figma {

// The design service answered with a status outside 200 to 299. `message` is the answer's body
// as it came (the service puts a JSON object with an "err" text there); the viewer shows that
// text. Its text form is "{code: 404, message: {}}".
class FigmaError : public std::runtime_error
{
public:
    FigmaError(int code, const QString &message);

    int code() const { return m_code; }
    const QString &message() const { return m_message; }
    // The text form, as what() gives it.
    QString toString() const;

private:
    int m_code;
    QString m_message;
};

} // namespace figma
