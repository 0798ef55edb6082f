#include "figma/src/models/node_json_converter.h"

#include "figma/src/models/boolean_operation.h"
#include "figma/src/models/canvas.h"
#include "figma/src/models/document.h"
#include "figma/src/models/ellipse.h"
#include "figma/src/models/field_codecs.h"
#include "figma/src/models/frame.h"
#include "figma/src/models/group.h"
#include "figma/src/models/instance.h"
#include "figma/src/models/line.h"
#include "figma/src/models/node_fields.h"
#include "figma/src/models/record_schema.h"
#include "figma/src/models/rectangle.h"
#include "figma/src/models/regular_polygon.h"
#include "figma/src/models/slice.h"
#include "figma/src/models/star.h"
#include "figma/src/models/text.h"
#include "figma/src/models/vector.h"

#include <algorithm>
#include <cstring>

namespace figma {

namespace {

struct NodeKindReader
{
    const char *type;
    NodePtr (*read)(const Json &object);
    NodePtr (*pull)(JsonPull &json);
};

template <typename Kind> NodePtr readNodeKind(const Json &object)
{
    return Kind::fromJson(object);
}

template <typename Kind> NodePtr pullNodeKind(JsonPull &json)
{
    return Kind::fromPull(json);
}

template <typename Kind> constexpr NodeKindReader nodeKind(const char *type)
{
    return {type, readNodeKind<Kind>, pullNodeKind<Kind>};
}

// The node kinds by their "type", upper case.
constexpr NodeKindReader nodeKindReaders[] = {
    nodeKind<Canvas>("CANVAS"),
    nodeKind<Frame>("FRAME"),
    nodeKind<Frame>("COMPONENT"),
    nodeKind<Frame>("COMPONENT_SET"),
    nodeKind<Vector>("VECTOR"),
    nodeKind<Star>("STAR"),
    nodeKind<BooleanOperation>("BOOLEAN_OPERATION"),
    nodeKind<Line>("LINE"),
    nodeKind<Text>("TEXT"),
    nodeKind<Ellipse>("ELLIPSE"),
    nodeKind<Group>("GROUP"),
    nodeKind<Rectangle>("RECTANGLE"),
    nodeKind<RegularPolygon>("REGULAR_POLYGON"),
    nodeKind<Slice>("SLICE"),
    nodeKind<Instance>("INSTANCE"),
    nodeKind<Document>("DOCUMENT"),
};

// The node's "type", when the members before it are plain values; none otherwise (no type, a
// type that is not text, or an object or array before it). The reader is left where it was.
std::optional<std::string> lookAheadType(JsonPull &json)
{
    const JsonPull::Mark start = json.mark();
    std::optional<std::string> type;
    json.beginObject();
    for (std::string_view key; json.nextMember(key);) {
        const JsonPull::Kind kind = json.peek();
        if (key == "type") {
            if (kind == JsonPull::Kind::string)
                type = std::string(json.readString());
            break;
        }
        if (kind == JsonPull::Kind::object || kind == JsonPull::Kind::array)
            break;
        json.skip();
    }
    json.restore(start);
    return type;
}

std::string upperCasedNodeType(const std::string &type)
{
    const bool ascii =
        std::all_of(type.begin(), type.end(), [](char c) { return (unsigned char)c < 0x80; });
    if (!ascii)
        return QString::fromStdString(type).toUpper().toStdString();
    std::string upper = type;
    for (char &c : upper) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return upper;
}

// Kept out of the reader so that its texts do not widen the stack frame of every tree level.
[[noreturn]] void throwUnsupportedNodeType(const Json *type)
{
    throw ReadError(ReadError::Kind::unsupported,
                    QStringLiteral("Unsupported node type : ") +
                        (type ? QString::fromStdString(type->get_ref<const std::string &>())
                              : QStringLiteral("null")));
}

} // namespace

NodePtr NodeJsonConverter::fromJson(const Json &object)
{
    if (object.is_null())
        return nullptr;
    // What reading the object as a bare node would check first: an object with a text "id"
    // and, if any, a text "type".
    if (!object.is_object())
        schema::throwNotAnObject("A node", object);
    const auto id = object.find("id");
    if (id == object.end())
        schema::throwMissing("id");
    if (!id->is_string())
        codec::throwWrongKind("id", *id, "text");
    const auto type = object.find("type");
    const bool typed = type != object.end() && !type->is_null();
    if (typed) {
        if (!type->is_string())
            codec::throwWrongKind("type", *type, "text");
        const std::string upper = upperCasedNodeType(type->get_ref<const std::string &>());
        for (const NodeKindReader &kind : nodeKindReaders) {
            if (upper == kind.type)
                return kind.read(object);
        }
    }
    throwUnsupportedNodeType(typed ? &*type : nullptr);
}

NodePtr NodeJsonConverter::fromPull(JsonPull &json)
{
    if (json.peek() != JsonPull::Kind::object)
        return fromJson(json.readValue());
    const JsonPull::Mark start = json.mark();
    if (const auto type = lookAheadType(json)) {
        const std::string upper = upperCasedNodeType(*type);
        for (const NodeKindReader &kind : nodeKindReaders) {
            if (upper != kind.type)
                continue;
            try {
                return kind.pull(json);
            } catch (const fields::RepeatedNodeType &) {
                json.restore(start);
                break;
            }
        }
    }
    // Whatever is out of the ordinary is read as before, with its errors.
    return fromJson(json.readValue());
}

Json NodeJsonConverter::toJson(const NodePtr &node)
{
    if (!node)
        return nullptr;
    return node->toJson();
}

} // namespace figma
