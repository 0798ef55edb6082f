/*
 * Reads a link from a server map, the kind first, because the kind decides which keys may hold the
 * identifier.
 */
#include "utils/corvane/link_id.h"

#include "utils/corvane/answer_error.h"
#include <stdexcept>

namespace {

// Missing or null: none; present: it must be an integer.
std::optional<qint64> integerEntry(const Json &map, const char *key)
{
    const auto found = map.find(key);
    if (found == map.end() || found->is_null())
        return std::nullopt;
    if (!found->is_number_integer())
        throw AnswerError(QStringLiteral("LinkId: \"%1\" is not an integer").arg(key),
                          QString::fromLatin1(key));
    return found->get<qint64>();
}

} // namespace

std::optional<LinkId> LinkId::fromMap(const Json &map)
{
    if (!map.is_object())
        return std::nullopt;
    const auto typeValue = integerEntry(map, "channelType");
    const auto type = typeValue ? LinkTypes::fromValue(*typeValue) : std::nullopt;
    if (!type)
        return std::nullopt;
    auto id = integerEntry(map, "linkId");
    // The second key counts for people alone, and only when linkId is missing or null: channelType
    // 3 with personaId 7 gives persona 7, while channelType 1 with personaId 7 gives none.
    if (!id && *type == LinkType::persona)
        id = integerEntry(map, "personaId");
    if (!id)
        return std::nullopt;
    return LinkId(*type, *id);
}
