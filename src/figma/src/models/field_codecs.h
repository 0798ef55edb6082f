#pragma once

#include "figma/src/models/node_json_converter.h"
#include "figma/src/models/number.h"
#include "figma/src/models/ordered_map.h"
#include "figma/src/models/record_schema.h"
#include "figma/src/models/style_type_key.h"
#include "figma/src/models/wire_enum.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>

// The value kinds of the design service's JSON and how each is checked, kept and written back
// (see record_schema.h). A codec sees a member that is present and not null, except inside
// lists, where a null element is a wrong kind for every codec but `Raw` and `NodeElement`.
namespace figma::codec {

// "\"id\" holds an integer where text is expected"
[[noreturn]] void throwWrongKind(const char *key, const Json &found, const char *expected);
// "null", "an integer", "text" ...
QString jsonKindName(const Json &value);

// The failure for a value of the wrong kind read from text: the value is read whole for the
// message, which names its kind as `throwWrongKind` does.
[[noreturn]] void throwWrongKindAt(JsonPull &json, const char *key, const char *expected);

// Equality of raw JSON that keeps kinds apart (1 differs from 1.0, unlike Json's own ==);
// objects compare by member, in any order.
bool sameJson(const Json &a, const Json &b);

struct Text
{
    using Value = QString;
    static Value read(const Json &value, const char *key)
    {
        if (!value.is_string())
            throwWrongKind(key, value, "text");
        return QString::fromStdString(value.get_ref<const std::string &>());
    }
    static Value pull(JsonPull &json, const char *key)
    {
        if (json.peek() != JsonPull::Kind::string)
            throwWrongKindAt(json, key, "text");
        const std::string_view text = json.readString();
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    static Json write(const Value &value) { return value.toStdString(); }
    static bool same(const Value &a, const Value &b) { return a == b; }
};

struct Boolean
{
    using Value = bool;
    static Value read(const Json &value, const char *key)
    {
        if (!value.is_boolean())
            throwWrongKind(key, value, "true or false");
        return value.get<bool>();
    }
    static Value pull(JsonPull &json, const char *key)
    {
        if (json.peek() != JsonPull::Kind::boolean)
            throwWrongKindAt(json, key, "true or false");
        return json.readBool();
    }
    static Json write(Value value) { return value; }
    static bool same(Value a, Value b) { return a == b; }
};

// A number kept as it came, integer or real.
struct AnyNumber
{
    using Value = Number;
    static Value read(const Json &value, const char *key)
    {
        if (!value.is_number())
            throwWrongKind(key, value, "a number");
        return Number::fromJson(value);
    }
    static Value pull(JsonPull &json, const char *key)
    {
        if (json.peek() != JsonPull::Kind::number)
            throwWrongKindAt(json, key, "a number");
        return Number::fromJson(json.readNumber());
    }
    static Json write(const Value &value) { return value.toJson(); }
    static bool same(const Value &a, const Value &b) { return a == b; }
};

// Any number, taken as a real.
struct Real
{
    using Value = double;
    static Value read(const Json &value, const char *key)
    {
        if (!value.is_number())
            throwWrongKind(key, value, "a number");
        return value.get<double>();
    }
    static Value pull(JsonPull &json, const char *key)
    {
        if (json.peek() != JsonPull::Kind::number)
            throwWrongKindAt(json, key, "a number");
        return json.readNumber().get<double>();
    }
    static Json write(Value value) { return value; }
    static bool same(Value a, Value b) { return a == b; }
};

// A number without fraction that fits 64 signed bits; 2.0 is a real and fails.
struct Integer
{
    using Value = qint64;
    static Value read(const Json &value, const char *key)
    {
        if (value.is_number_integer() &&
            (!value.is_number_unsigned() ||
             value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max())))
            return value.get<qint64>();
        throwWrongKind(key, value, "an integer");
    }
    static Value pull(JsonPull &json, const char *key)
    {
        if (json.peek() != JsonPull::Kind::number)
            throwWrongKindAt(json, key, "an integer");
        return read(json.readNumber(), key);
    }
    static Json write(Value value) { return value; }
    static bool same(Value a, Value b) { return a == b; }
};

// An ISO-8601 text; a zone offset is turned into UTC.
struct DateTime
{
    using Value = QDateTime;
    static Value read(const Json &value, const char *key);
    static Json write(const Value &value);
    static bool same(const Value &a, const Value &b)
    {
        return a == b && a.timeSpec() == b.timeSpec();
    }
};

// Any JSON value, kept exactly as parsed and never looked into.
struct Raw
{
    using Value = Json;
    static Value read(const Json &value, const char *) { return value; }
    static Value pull(JsonPull &json, const char *) { return json.readValue(); }
    static Json write(const Value &value) { return value; }
    static bool same(const Value &a, const Value &b) { return sameJson(a, b); }
};

// A text that must be one of the enumeration's wire strings.
template <typename E> struct Enum
{
    using Value = E;
    static Value read(const Json &value, const char *) { return *decodeWire<E>(value); }
    static Value pull(JsonPull &json, const char *)
    {
        if (json.peek() == JsonPull::Kind::string) {
            const std::string_view text = json.readString();
            if (const auto member = fromWire<E>(text))
                return *member;
            throw notOneOfError(Json(std::string(text)), wireStrings<E>());
        }
        throw notOneOfError(json.readValue(), wireStrings<E>());
    }
    static Json write(Value value) { return encodeWire<E>(value); }
    static bool same(Value a, Value b) { return a == b; }
};

// A nested object read by the record's own reader.
template <typename R> struct Record
{
    using Value = R;
    static Value read(const Json &value, const char *key)
    {
        if (!value.is_object())
            throwWrongKind(key, value, "an object");
        return R::fromJson(value);
    }
    static Value pull(JsonPull &json, const char *key)
    {
        if (json.peek() != JsonPull::Kind::object)
            throwWrongKindAt(json, key, "an object");
        return R::fromPull(json);
    }
    static Json write(const Value &value) { return value.toJson(); }
    static bool same(const Value &a, const Value &b) { return a == b; }
};

// An array whose elements are each read by `Element`, in order.
template <typename Element> struct List
{
    using Value = QList<typename Element::Value>;
    static Value read(const Json &value, const char *key)
    {
        if (!value.is_array())
            throwWrongKind(key, value, "an array");
        Value list;
        list.reserve(qsizetype(value.size()));
        for (const Json &element : value)
            list.append(Element::read(element, key));
        return list;
    }
    static Value pull(JsonPull &json, const char *key)
    {
        if (json.peek() != JsonPull::Kind::array)
            throwWrongKindAt(json, key, "an array");
        Value list;
        json.beginArray();
        while (json.nextElement())
            list.append(schema::pullValue<Element>(json, key));
        return list;
    }
    static Json write(const Value &list)
    {
        Json array = Json::array();
        auto &elements = array.get_ref<Json::array_t &>();
        elements.reserve(std::size_t(list.size()));
        for (const auto &element : list)
            elements.push_back(Element::write(element));
        return array;
    }
    static bool same(const Value &a, const Value &b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const auto &x, const auto &y) { return Element::same(x, y); });
    }
};

// An object whose members are each read by `Element`, keyed by their names.
template <typename Element> struct Map
{
    using Value = OrderedMap<QString, typename Element::Value>;
    static Value read(const Json &value, const char *key)
    {
        if (!value.is_object())
            throwWrongKind(key, value, "an object");
        Value map;
        for (const auto &[name, member] : value.get_ref<const Json::object_t &>())
            map.append(QString::fromStdString(name), Element::read(member, key));
        return map;
    }
    static Value pull(JsonPull &json, const char *key)
    {
        if (json.peek() != JsonPull::Kind::object)
            throwWrongKindAt(json, key, "an object");
        Value map;
        // A repeated name keeps its first place and its last value, as a parsed object has it.
        // The places are found by hash: the maps of a large file hold thousands of names.
        std::unordered_map<QString, qsizetype> places;
        MemberFailures<qsizetype> failures;
        json.beginObject();
        for (std::string_view name; json.nextMember(name);) {
            // Taken before the value, whose texts reuse the reader's buffer.
            QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
            const auto [place, isNew] = places.try_emplace(text, map.size());
            if (isNew)
                map.append(std::move(text), typename Element::Value{});
            const qsizetype at = place->second;
            failures.attempt(json, at,
                             [&] { map.valueAt(at) = schema::pullValue<Element>(json, key); });
        }
        failures.throwFirst();
        return map;
    }
    static Json write(const Value &map)
    {
        Json object = Json::object();
        auto &members = object.get_ref<Json::object_t &>();
        members.reserve(std::size_t(map.size()));
        for (const auto &[name, element] : map)
            members.emplace_back(name.toStdString(), Element::write(element));
        return object;
    }
    static bool same(const Value &a, const Value &b)
    {
        return a.sameAs(b, [](const auto &x, const auto &y) { return Element::same(x, y); });
    }
};

// A node's "styles": member names are StyleTypeKey wire strings, values texts (style ids).
struct StyleMap
{
    using Value = OrderedMap<StyleTypeKey, QString>;
    static Value read(const Json &value, const char *key);
    static Value pull(JsonPull &json, const char *key);
    static Json write(const Value &map);
    static bool same(const Value &a, const Value &b) { return a == b; }
};

// One entry of a children list: a node of the kind its "type" names, or null kept as null.
struct NodeElement
{
    using Value = NodePtr;
    static Value read(const Json &value, const char *key)
    {
        if (value.is_null())
            return nullptr;
        if (!value.is_object())
            throwWrongKind(key, value, "a node object");
        return NodeJsonConverter::fromJson(value);
    }
    static Value pull(JsonPull &json, const char *key)
    {
        const JsonPull::Kind kind = json.peek();
        if (kind == JsonPull::Kind::null) {
            json.readNull();
            return nullptr;
        }
        if (kind != JsonPull::Kind::object)
            throwWrongKindAt(json, key, "a node object");
        return NodeJsonConverter::fromPull(json);
    }
    static Json write(const Value &node) { return NodeJsonConverter::toJson(node); }
    static bool same(const Value &a, const Value &b)
    {
        return a == b || (a && b && a->equals(*b)); // the same pointer, or equal nodes
    }
};

using Children = List<NodeElement>;
using NumberRows = List<List<AnyNumber>>; // "relativeTransform", "imageTransform"

} // namespace figma::codec
