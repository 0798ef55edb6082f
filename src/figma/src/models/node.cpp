/*
 * Reads, writes and compares nodes of the bare kind by a table that puts "type" between the shared
 * head and tail fields, and defines the hash that derived kinds inherit.
 */
#include "figma/src/models/node.h"

#include "figma/src/models/node_fields.h"

#include <QHashFunctions>

namespace figma {

namespace {

const auto &bareNodeSchema()
{
    static const auto table = schema::make<Node>(
        "A node",
        std::tuple_cat(fields::nodeHead(),
                       std::make_tuple(schema::optional<codec::Text>("type", &Node::type)),
                       fields::nodeTail()));
    return table;
}

} // namespace

Node::~Node() = default;

std::shared_ptr<const Node> Node::fromJson(const Json &object)
{
    return fields::readNode<Node>(object, bareNodeSchema());
}

std::shared_ptr<const Node> Node::fromPull(JsonPull &json)
{
    return fields::readNode<Node>(json, bareNodeSchema());
}

Json Node::toJson() const
{
    return bareNodeSchema().write(*this);
}

bool Node::equals(const Node &other) const
{
    return fields::sameNode(*this, other, bareNodeSchema());
}

// `typeid(*this)` gives the dynamic type, so the kind is mixed in without an override. A none name
// hashes like an empty one, which costs at most a collision.
std::size_t Node::hash(std::size_t seed) const
{
    return qHashMulti(seed, typeid(*this).hash_code(), id, name.value_or(QString()),
                      type.value_or(QString()));
}

} // namespace figma
