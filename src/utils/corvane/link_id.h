#pragma once

#include "utils/corvane/link_type.h"
#include "utils/extensions/json.h"

#include <QHashFunctions>

#include <optional>

// Names one object of the service: its kind and its identifier. Chat channels are found and
// shared by it.
struct LinkId
{
    LinkType channelType;
    qint64 id = 0;

    LinkId(LinkType channelType, qint64 id) : channelType(channelType), id(id) {}

    // Reads "channelType" and "linkId" ("personaId" for people); none when either is missing
    // or the kind is unknown. Throws AnswerError when one of them is not an integer.
    static std::optional<LinkId> fromMap(const Json &map);

    // The identifier plus the kind's value shifted 24 bits up.
    qint64 hashCode() const { return id + qint64(LinkTypes::value(channelType)) * 16777216; }

    friend bool operator==(const LinkId &, const LinkId &) = default;
};

inline size_t qHash(const LinkId &link, size_t seed = 0)
{
    return qHash(link.hashCode(), seed);
}
