#pragma once

#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QString>

#include <memory>
#include <optional>

namespace figma {

class Node;
// Nodes are immutable once read and shared: a tree holds its children by pointer, so passing a
// subtree around never copies it. A null entry stands for a null element of a children list.
using NodePtr = std::shared_ptr<const Node>;

// A layer of a design file's document tree, and the base of every node kind. A node read as this
// bare kind keeps its "type"; the other kinds leave `type` none (their kind says it), which is
// why a component reads and writes back as a plain frame.
//
// Every kind is built only by its reader and handed out as a pointer to const; the fields are
// public for reading. Readers throw ReadError on a member of the wrong kind; writers write
// every key of the kind, null where the field is none.
class Node
{
public:
    Node() = default;
    Node(const Node &) = delete; // shared, never copied
    Node &operator=(const Node &) = delete;
    virtual ~Node();

    QString id; // required
    std::optional<QString> name;
    bool visible = true;
    std::optional<QString> type;
    std::optional<Json> pluginData;
    std::optional<Json> sharedPluginData;

    static std::shared_ptr<const Node> fromJson(const Json &object);
    static std::shared_ptr<const Node> fromPull(JsonPull &json);
    virtual Json toJson() const;

    // Same kind and equal compared fields (each kind says which it compares).
    virtual bool equals(const Node &other) const;
    // Agrees with `equals`: it mixes only the kind, `id`, `name` and `type`.
    std::size_t hash(std::size_t seed = 0) const;
};

inline bool operator==(const Node &a, const Node &b)
{
    return a.equals(b);
}
inline std::size_t qHash(const Node &node, std::size_t seed = 0)
{
    return node.hash(seed);
}

} // namespace figma
