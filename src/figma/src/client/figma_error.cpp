#include "figma/src/client/figma_error.h"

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

QString FigmaError::toString() const
{
    return describe(m_code, m_message);
}

} // namespace figma
