#pragma once

#include "figma/src/models/member_failures.h"
#include "figma/src/models/read_error.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

// One table per record kind names its JSON members in order, the field each fills and the codec
// that turns the member into the field's value and back. The reader, the writer and the
// equality of the kind all run over that one table, so they cannot drift apart.
//
//     static const auto schema = figma::schema::make<Color>("Color",
//         std::make_tuple(optional<codec::Real>("r", &Color::r), ...));
//
// A codec is a type with `Value`, `read(json, key)` (the member is present and not null; a
// wrong kind throws), `write(value)` and `same(a, b)`; a codec of values that large texts hold
// many of also has `pull(reader, key)`, which reads the value straight from the text (a
// JsonPull before a value that is not null). Without it a value read from text is parsed and
// handed to `read`.
namespace figma::schema {

// Which of the kinds that share one table read a field (the frame kinds differ only in that).
using Scope = unsigned;
inline constexpr Scope everyScope = ~0u;

[[noreturn]] void throwMissing(const char *key);
[[noreturn]] void throwNotAnObject(const char *record, const Json &value);

// The codec's value read straight from text, through its `pull` where it has one.
template <typename Codec> typename Codec::Value pullValue(JsonPull &json, const char *key)
{
    if constexpr (requires { Codec::pull(json, key); })
        return Codec::pull(json, key);
    else
        return Codec::read(json.readValue(), key);
}

// How "none" looks in a field: an empty optional, or a null pointer for shared records.
template <typename V> bool isNone(const std::optional<V> &field)
{
    return !field;
}
template <typename V> bool isNone(const std::shared_ptr<V> &field)
{
    return !field;
}
template <typename V> const V &valueOf(const std::optional<V> &field)
{
    return *field;
}
template <typename V> const std::shared_ptr<V> &valueOf(const std::shared_ptr<V> &field)
{
    return field;
}

struct FieldFlags
{
    const char *key;
    bool compared = true;
    Scope scope = everyScope;
};

// A member that may be absent: absent and null both give none; none writes null.
template <typename Codec, typename Class, typename Member> struct OptionalField : FieldFlags
{
    Member Class::*member;

    template <typename Owner> void read(const Json *value, Owner &out) const
    {
        if (value && !value->is_null())
            out.*member = Codec::read(*value, key);
    }
    // The member read from text; a repeated member counts by its last value.
    template <typename Owner> void pull(JsonPull &json, Owner &out) const
    {
        if (json.peek() == JsonPull::Kind::null) {
            json.readNull();
            out.*member = Member{};
        } else {
            out.*member = pullValue<Codec>(json, key);
        }
    }
    template <typename Owner> void absent(Owner &) const {}
    template <typename Owner> Json write(const Owner &in) const
    {
        const Member &field = in.*member;
        return isNone(field) ? Json() : Codec::write(valueOf(field));
    }
    template <typename Owner> bool same(const Owner &a, const Owner &b) const
    {
        const Member &x = a.*member;
        const Member &y = b.*member;
        if (isNone(x) || isNone(y))
            return isNone(x) == isNone(y);
        return Codec::same(valueOf(x), valueOf(y));
    }
};

// A member with a default that absent and null give.
template <typename Codec, typename Class> struct DefaultedField : FieldFlags
{
    using Value = typename Codec::Value;
    Value Class::*member;
    Value fallback;

    template <typename Owner> void read(const Json *value, Owner &out) const
    {
        out.*member = value && !value->is_null() ? Codec::read(*value, key) : fallback;
    }
    template <typename Owner> void pull(JsonPull &json, Owner &out) const
    {
        if (json.peek() == JsonPull::Kind::null) {
            json.readNull();
            out.*member = fallback;
        } else {
            out.*member = pullValue<Codec>(json, key);
        }
    }
    template <typename Owner> void absent(Owner &out) const { out.*member = fallback; }
    template <typename Owner> Json write(const Owner &in) const { return Codec::write(in.*member); }
    template <typename Owner> bool same(const Owner &a, const Owner &b) const
    {
        return Codec::same(a.*member, b.*member);
    }
};

// A member that must be present and not null.
template <typename Codec, typename Class> struct RequiredField : FieldFlags
{
    using Value = typename Codec::Value;
    Value Class::*member;

    template <typename Owner> void read(const Json *value, Owner &out) const
    {
        if (!value)
            throwMissing(key);
        out.*member = Codec::read(*value, key); // null fails as a wrong kind
    }
    template <typename Owner> void pull(JsonPull &json, Owner &out) const
    {
        out.*member = json.peek() == JsonPull::Kind::null ? Codec::read(json.readValue(), key)
                                                          : pullValue<Codec>(json, key);
    }
    template <typename Owner> void absent(Owner &) const { throwMissing(key); }
    template <typename Owner> Json write(const Owner &in) const { return Codec::write(in.*member); }
    template <typename Owner> bool same(const Owner &a, const Owner &b) const
    {
        return Codec::same(a.*member, b.*member);
    }
};

template <typename Codec, typename Class, typename Member>
OptionalField<Codec, Class, Member> optional(const char *key, Member Class::*member)
{
    return {{key}, member};
}

template <typename Codec, typename Class>
DefaultedField<Codec, Class> defaulted(const char *key, typename Codec::Value Class::*member,
                                       typename Codec::Value fallback)
{
    return {{key}, member, std::move(fallback)};
}

template <typename Codec, typename Class>
RequiredField<Codec, Class> required(const char *key, typename Codec::Value Class::*member)
{
    return {{key}, member};
}

// The field takes no part in the kind's equality.
template <typename Field> Field uncompared(Field field)
{
    field.compared = false;
    return field;
}

// Only the kinds of `scope` read, write and compare the field; the others leave it none.
template <typename Field> Field onlyIn(Scope scope, Field field)
{
    field.scope = scope;
    return field;
}

template <typename Owner, typename... Fields> class RecordSchema
{
public:
    RecordSchema(const char *name, Scope scope, std::tuple<Fields...> fields)
        : m_name(name), m_fields(std::move(fields))
    {
        index(scope, std::index_sequence_for<Fields...>());
    }

    // Fills `out` from the members of `object` that the table names, in table order; other
    // members are ignored. The object's members are looked at once, whatever their number.
    void read(const Json &object, Owner &out) const
    {
        if (!object.is_object())
            throwNotAnObject(m_name, object);
        std::array<const Json *, count> members{};
        for (const auto &member : object.get_ref<const Json::object_t &>()) {
            if (const auto found = m_index.find(member.first); found != m_index.end())
                members[found->second] = &member.second;
        }
        readFields(members, out, std::index_sequence_for<Fields...>());
    }

    // The same read straight from text, the reader before the object. Members are taken in
    // the order of the text; a repeated one counts by its last value, as in a parsed object,
    // so a value that cannot be read fails the read only when no later one of its member
    // follows. The fields the text lacks are given their absent value afterwards, and the
    // failure that stands is thrown then, in table order, as the parsed reading meets them.
    void read(JsonPull &json, Owner &out) const
    {
        read(json, out, [](std::string_view, JsonPull &reader) { reader.skip(); });
    }

    // As above, handing each member the table does not name to `other(key, json)`, which must
    // read or skip its value.
    template <typename Other> void read(JsonPull &json, Owner &out, Other &&other) const
    {
        if (json.peek() != JsonPull::Kind::object)
            throwNotAnObject(m_name, json.readValue());
        std::array<bool, count> seen{};
        MemberFailures<std::size_t> failures;
        json.beginObject();
        for (std::string_view key; json.nextMember(key);) {
            const auto found = m_index.find(key);
            if (found == m_index.end()) {
                other(key, json);
                continue;
            }
            const std::size_t field = found->second;
            seen[field] = true;
            failures.attempt(json, field, [&] { m_pullers[field](*this, json, out); });
        }
        finishFields(seen, failures.first(), out, std::index_sequence_for<Fields...>());
    }

    // Every key of the table that the kind reads, in table order, null where the field is none.
    Json write(const Owner &in) const
    {
        Json object = Json::object();
        auto &members = object.get_ref<Json::object_t &>();
        members.reserve(count);
        writeFields(members, in, std::index_sequence_for<Fields...>());
        return object;
    }

    bool same(const Owner &a, const Owner &b) const
    {
        return sameFields(a, b, std::index_sequence_for<Fields...>());
    }

private:
    static constexpr std::size_t count = sizeof...(Fields);

    // Each field is handled by a function of its own, which keeps the stack frame of a node
    // level small: children recurse through these once per level of the tree.
    template <std::size_t... I> void index(Scope scope, std::index_sequence<I...>)
    {
        ((m_active[I] = (std::get<I>(m_fields).scope & scope) != 0), ...);
        ((m_active[I] ? void(m_index.emplace(std::get<I>(m_fields).key, I)) : void()), ...);
        ((m_pullers[I] = &pullField<I>), ...);
    }

    template <std::size_t I>
    static void pullField(const RecordSchema &schema, JsonPull &json, Owner &out)
    {
        std::get<I>(schema.m_fields).pull(json, out);
    }

    // In table order: the absent fields given their value, until the field whose member
    // failed, whose failure is thrown.
    template <std::size_t... I>
    void finishFields(const std::array<bool, count> &seen,
                      const std::pair<const std::size_t, std::exception_ptr> *failed, Owner &out,
                      std::index_sequence<I...>) const
    {
        const std::size_t failedField = failed ? failed->first : count;
        ((I == failedField ? std::rethrow_exception(failed->second)
                           : (!seen[I] ? std::get<I>(m_fields).absent(out) : void())),
         ...);
    }

    template <std::size_t... I>
    void readFields(const std::array<const Json *, count> &members, Owner &out,
                    std::index_sequence<I...>) const
    {
        (std::get<I>(m_fields).read(members[I], out), ...);
    }

    template <typename Field>
    static void writeField(const Field &field, Json::object_t &members, const Owner &in)
    {
        members.emplace_back(field.key, field.write(in));
    }

    template <std::size_t... I>
    void writeFields(Json::object_t &members, const Owner &in, std::index_sequence<I...>) const
    {
        ((m_active[I] ? writeField(std::get<I>(m_fields), members, in) : void()), ...);
    }

    template <typename Field>
    static bool sameField(const Field &field, const Owner &a, const Owner &b)
    {
        return !field.compared || field.same(a, b);
    }

    template <std::size_t... I>
    bool sameFields(const Owner &a, const Owner &b, std::index_sequence<I...>) const
    {
        return ((!m_active[I] || sameField(std::get<I>(m_fields), a, b)) && ...);
    }

    const char *m_name;
    std::tuple<Fields...> m_fields;
    std::array<bool, count> m_active{};
    std::unordered_map<std::string_view, std::size_t> m_index;
    // Per field, its reader from text (a field is found by its key at run time).
    std::array<void (*)(const RecordSchema &, JsonPull &, Owner &), count> m_pullers{};
};

template <typename Owner, typename... Fields>
RecordSchema<Owner, Fields...> make(const char *name, std::tuple<Fields...> fields,
                                    Scope scope = everyScope)
{
    return RecordSchema<Owner, Fields...>(name, scope, std::move(fields));
}

} // namespace figma::schema
