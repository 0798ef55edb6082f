/*
 * Reads, writes and compares the root node of a file through one table of fields, which both
 * readers, toJson and equals share.
 */
#include "figma/src/models/document.h"

#include "figma/src/models/node_fields.h"

namespace figma {

namespace {

const auto &documentSchema()
{
    // Children is a list codec whose entries may be null or nodes of differing kinds, so reading
    // the root reads the whole tree below it.
    static const auto table = schema::make<Document>(
        "Document",
        std::tuple_cat(fields::nodeBase(), std::make_tuple(schema::optional<codec::Children>(
                                               "children", &Document::children))));
    return table;
}

} // namespace

std::shared_ptr<const Document> Document::fromJson(const Json &object)
{
    return fields::readNode<Document>(object, documentSchema());
}

std::shared_ptr<const Document> Document::fromPull(JsonPull &json)
{
    return fields::readNode<Document>(json, documentSchema());
}

Json Document::toJson() const
{
    return documentSchema().write(*this);
}

bool Document::equals(const Node &other) const
{
    return fields::sameNode(*this, other, documentSchema());
}

} // namespace figma
