/*
 * Stores a QString's UTF-8 form as the std::runtime_error text; `exception` first puts "Exception:
 * " before it.
 */
#include "pages/toolbox/figma/figma_page_error.h"

namespace toolbox::figma {

FigmaPageError::FigmaPageError(const QString &message) : std::runtime_error(message.toStdString())
{}

FigmaPageError FigmaPageError::exception(const QString &message)
{
    return FigmaPageError(QStringLiteral("Exception: ") + message);
}

} // namespace toolbox::figma
