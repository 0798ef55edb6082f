#pragma once

#include "figma/src/models/node.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

namespace figma {

// Reads a node of any kind by its "type" and writes it back. Children lists of every kind go
// through here, so the converter and the kinds' readers call each other once per tree level.
class NodeJsonConverter
{
public:
    // Null gives none. The "type" is compared upper-cased ("frame" reads as a Frame); a missing
    // or unknown type fails with "Unsupported node type : " and the type as read ("null" when
    // missing). Components and component sets read as plain frames.
    static NodePtr fromJson(const Json &object);
    // The same read straight from text, the reader before the node's value. The
    // node's "type" is looked up ahead; a node whose "type" comes after a member that holds an
    // object or array, or that `fromJson` would refuse, is parsed and read by `fromJson`.
    static NodePtr fromPull(JsonPull &json);
    // None gives null; a node writes itself as its kind does.
    static Json toJson(const NodePtr &node);
};

} // namespace figma
