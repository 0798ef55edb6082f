/*
 * Stores the message as UTF-8, which message() decodes again.
 */
#include "figma/src/models/read_error.h"

namespace figma {

ReadError::ReadError(Kind kind, const QString &message)
    : std::runtime_error(message.toStdString()), m_kind(kind)
{}

} // namespace figma
