#include "figma/src/client/figma_error.h"

#include <algorithm>

namespace figma {

namespace {

QString describe(int code, const QString &message)
{
    // One pass: a "%1" inside the body stays as it came.
    return QStringLiteral("{code: %1, message: %2}").arg(QString::number(code), message);
}

} // namespace

FigmaError::FigmaError(int code, const QString &message)
    : std::runtime_error(describe(code, message).toStdString()), m_code(code), m_message(message)
{}

QString FigmaError::messageOf(const QByteArray &body)
{
    qsizetype end = std::min(body.size(), maxMessageBytes);
    // Back to the lead byte of a character the cut would split (continuation bytes are
    // 10xxxxxx).
    while (end > 0 && end < body.size() && (uchar(body.at(end)) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(body.constData(), end);
}

QString FigmaError::toString() const
{
    return describe(m_code, m_message);
}

} // namespace figma
