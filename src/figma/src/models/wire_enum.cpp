/*
 * Builds the error for a value that matches no wire string; the caller throws it.
 */
#include "figma/src/models/wire_enum.h"

namespace figma {

ReadError notOneOfError(const Json &value, const QStringList &wires)
{
    // Invalid UTF-8 is replaced in the dump; the default handler would throw and hide this error.
    const QString text =
        value.is_string()
            ? QString::fromStdString(value.get_ref<const std::string &>())
            : QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    return ReadError(ReadError::Kind::invalidArgument,
                     QLatin1Char('`') + text +
                         QLatin1String("` is not one of the supported values: ") +
                         wires.join(QLatin1String(", ")));
}

} // namespace figma
