/*
 * Picks the argument text by JSON type; strings return before `toArgs` could rewrite them.
 */
#include "utils/corvane/corvane_args.h"

#include "utils/rebol_tools.h"

QString CorvaneArgs::text() const
{
    if (m_value.is_null())
        return {};
    if (m_value.is_string())
        return fromStd(m_value.get<std::string>());
    return RebolTools::toArgs(m_value);
}
