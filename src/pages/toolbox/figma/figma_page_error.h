#pragma once

#include <QString>

#include <stdexcept>

namespace toolbox::figma {

// A failure of the design-file viewer's own steps (a page missing from its file, an export
// that answered badly, a picture that did not arrive). Its text is what the error line shows.
class FigmaPageError : public std::runtime_error
{
public:
    explicit FigmaPageError(const QString &message);

    // A failure written as an exception's text form: "Exception: <message>".
    static FigmaPageError exception(const QString &message);
};

} // namespace toolbox::figma
