/*
 * Reads, writes and compares text layers through one schema: the fields shared by vector layers,
 * followed by four of the text layer's own. Both readers, the writer and the comparison are given
 * that same table, so a field is described once for all of them. The override table has a codec of
 * its own here, because its keys are integers written as member names and must be parsed, merged
 * and turned back into text.
 */
#include "figma/src/models/text.h"

#include "figma/src/models/node_fields.h"

#include <charconv>
#include <unordered_map>

namespace figma {

namespace {

// "styleOverrideTable": member names are integers in decimal text, values text styles. Names
// that read as the same integer ("1", "01") are one key: the later member wins.
struct StyleOverrideTableCodec
{
    using Value = OrderedMap<qint64, TypeStyle>;

    // An optional sign and decimal digits, within 64 bits.
    static qint64 keyOf(const std::string &name)
    {
        std::string_view digits = name;
        // from_chars takes a minus sign but no plus, so a leading plus is dropped first: "+7" is
        // parsed as "7".
        if (!digits.empty() && digits.front() == '+')
            digits.remove_prefix(1);
        qint64 key = 0;
        const char *const last = digits.data() + digits.size();
        const auto [end, error] = std::from_chars(digits.data(), last, key);
        // Looked for in the full name, because once the plus is gone "+-5" would pass as -5.
        const bool signTwice = name.size() > 1 && name[0] == '+' && name[1] == '-';
        // from_chars stops at the first character that is no digit without reporting an error:
        // "12a" gives 12 with `end` before `last`. A number beyond 64 bits does come back as an
        // error. The names "" and "+" leave no digits at all.
        if (digits.empty() || signTwice || error != std::errc() || end != last) {
            throw ReadError(ReadError::Kind::format,
                            QStringLiteral("\"styleOverrideTable\" has the member \"%1\", which "
                                           "is not an integer")
                                .arg(QString::fromStdString(name)));
        }
        return key;
    }

    static Value read(const Json &value, const char *key)
    {
        if (!value.is_object())
            codec::throwWrongKind(key, value, "an object");
        Value table;
        // A key read again keeps its first place and takes the later style. The places are
        // found by hash: a long text may have thousands of overrides.
        std::unordered_map<qint64, qsizetype> places;
        for (const auto &[name, style] : value.get_ref<const Json::object_t &>()) {
            const qint64 styleKey = keyOf(name);
            if (!style.is_object())
                codec::throwWrongKind(key, style, "an object");
            // The current size is the place the append below will fill. For "1", "2", "01" the
            // places are 0 and 1, then "01" finds place 0 and replaces the style there, so the
            // table still has two entries.
            const auto [place, isNew] = places.try_emplace(styleKey, table.size());
            if (isNew)
                table.append(styleKey, TypeStyle::fromJson(style));
            else
                table.valueAt(place->second) = TypeStyle::fromJson(style);
        }
        return table;
    }

    static Json write(const Value &table)
    {
        Json object = Json::object();
        auto &members = object.get_ref<Json::object_t &>();
        // Members are appended without a search for an equal name, so the table must hold each key
        // once, as `read` ensures. The spelling is not kept: "01" is written back as "1".
        for (const auto &[styleKey, style] : table)
            members.emplace_back(std::to_string(styleKey), style.toJson());
        return object;
    }

    static bool same(const Value &a, const Value &b) { return a == b; }
};

const auto &textSchema()
{
    using namespace schema;
    // Built on the first call and then shared by every later one.
    static const auto table = schema::make<Text>(
        "Text", std::tuple_cat(
                    fields::vectorFields(),
                    std::make_tuple(optional<codec::Text>("characters", &Text::characters),
                                    optional<codec::Record<TypeStyle>>("style", &Text::style),
                                    optional<codec::List<codec::Integer>>(
                                        "characterStyleOverrides", &Text::characterStyleOverrides),
                                    optional<StyleOverrideTableCodec>("styleOverrideTable",
                                                                      &Text::styleOverrideTable))));
    return table;
}

} // namespace

std::shared_ptr<const Text> Text::fromJson(const Json &object)
{
    return fields::readNode<Text>(object, textSchema());
}

std::shared_ptr<const Text> Text::fromPull(JsonPull &json)
{
    return fields::readNode<Text>(json, textSchema());
}

Json Text::toJson() const
{
    return textSchema().write(*this);
}

bool Text::equals(const Node &other) const
{
    return fields::sameNode(*this, other, textSchema());
}

} // namespace figma
