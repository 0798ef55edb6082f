/*
 * Writes JSON values as block text by walking them recursively. encode appends pieces to a list,
 * join puts a blank between them, and rebol combines the two for a single value. toArgs and
 * toPairs first flatten maps through toArray, and toArgs also strips the outer brackets, while
 * toRebol writes the value as it stands.
 */
#include "utils/rebol_tools.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char *const kObjectMarker = "#object!";
constexpr int kPairsDepth = 500000;

using Pieces = std::vector<std::string>;

// Only the boolean true marks a map; false, 1 or "true" under the key does not. The type is
// checked first because get<bool>() throws on other types.
bool isMarked(const Json &value)
{
    if (!value.is_object())
        return false;
    const auto it = value.find(kObjectMarker);
    return it != value.end() && it->is_boolean() && it->get<bool>();
}

std::string join(const Pieces &pieces)
{
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += pieces[i];
    }
    return text;
}

// The caret must be escaped too, or a text ending in one would escape the closing quote. For
// example, a"b^ is written as "a^"b^^". Bytes of multi-byte UTF-8 characters match none of the
// cases and pass through unchanged.
std::string quoted(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '^':
            out += "^^";
            break;
        case '"':
            out += "^\"";
            break;
        case '\r':
            out += "^M";
            break;
        case '\n':
            out += "^/";
            break;
        case '\0':
            out += "^@";
            break;
        default:
            out += c;
        }
    }
    out += '"';
    return out;
}

// An object key is written bare, so it must be a word that cannot end the entry or the
// object early (no blanks, quotes, brackets, colons or carets).
bool isPlainWord(const std::string &key)
{
    if (key.empty())
        return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        const bool inner = digit || c == '-' || c == '.' || c == '!' || c == '?';
        // Digits and - . ! ? are accepted only after the first character, so a1 passes and 1a is
        // refused, as is a key with non-ASCII letters.
        if (!(letter || (i > 0 && inner)))
            return false;
    }
    return true;
}

std::string floatText(double value)
{
    // The shortest text that reads back as the same number, always with a decimal point or an
    // exponent, so that 2.0 is not taken for an integer.
    return Json(value).dump();
}

// Declared ahead because rebol and encode call each other.
void encode(const Json &value, Pieces &pieces);

std::string rebol(const Json &value)
{
    Pieces pieces;
    encode(value, pieces);
    return join(pieces);
}

void encode(const Json &value, Pieces &pieces)
{
    switch (value.type()) {
    case Json::value_t::null:
        pieces.emplace_back("#[none]");
        return;
    case Json::value_t::string:
        pieces.push_back(quoted(value.get_ref<const std::string &>()));
        return;
    case Json::value_t::number_integer:
        pieces.push_back(std::to_string(value.get<std::int64_t>()));
        return;
    // Kept apart from the signed case so that values above the int64 range survive;
    // 18446744073709551615 would otherwise come out as -1.
    case Json::value_t::number_unsigned:
        pieces.push_back(std::to_string(value.get<std::uint64_t>()));
        return;
    case Json::value_t::number_float: {
        const double number = value.get<double>();
        // The notation has no word for these; they stand for no usable value.
        pieces.push_back(std::isfinite(number) ? floatText(number) : "#[none]");
        return;
    }
    case Json::value_t::array:
        // The brackets carry their own blank and join adds another, so [1, 2] becomes "[  1 2  ]"
        // and an empty list "[   ]".
        pieces.emplace_back("[ ");
        for (const auto &element : value)
            encode(element, pieces);
        pieces.emplace_back(" ]");
        return;
    // Unmarked maps get here as well, for instance those inside a list, which toArray does not
    // enter. {"a": 1, "b": [2]} gives "#[object! [ a: 1 b: [  2  ] ]]".
    case Json::value_t::object:
        pieces.emplace_back("#[object! [");
        for (const auto &[key, entry] : value.items()) {
            // The marker only selects the form and is not data; it would also fail the plain word
            // check below.
            if (key == kObjectMarker)
                continue;
            if (!isPlainWord(key))
                throw std::invalid_argument("block notation: object key is not a plain word: " +
                                            key);
            pieces.push_back(key + ": " + rebol(entry));
        }
        pieces.emplace_back("]]");
        return;
    case Json::value_t::boolean:
        pieces.emplace_back(value.get<bool>() ? "#[true]" : "#[false]");
        return;
    default:
        pieces.emplace_back("#[none]");
        return;
    }
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Removes the opening bracket (with white space before it) at the very start and the closing
// bracket (with white space after it) at the very end.
std::string unbracketed(std::string text)
{
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    // One bracket goes at each end, so nested lists keep theirs. The blanks inside the brackets
    // stay.
    if (start < text.size() && text[start] == '[')
        text.erase(0, start + 1);
    std::size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    if (end > 0 && text[end - 1] == ']')
        text.erase(end - 1);
    return text;
}

} // namespace

namespace RebolTools {

QString toArgs(const Json &value)
{
    if (value.is_null())
        return {};
    // A marked map has to leave before the brackets are stripped: its text starts with # but ends
    // in ], so unbracketed would cut off its last bracket.
    if (isMarked(value))
        return toRebol(value);
    if (!value.is_array() && !value.is_object())
        throw std::invalid_argument("block notation: arguments must be a list or a map");
    // {"a": 1, "b": {"c": "x"}} is flattened to ["a", 1, "b", ["c", "x"]], so its keys are written
    // as quoted texts and not as bare words.
    return QString::fromStdString(unbracketed(rebol(toArray(value, kPairsDepth))));
}

QString toRebol(const Json &value)
{
    return QString::fromStdString(rebol(value));
}

QString toPairs(const Json &value)
{
    return toRebol(toArray(value, kPairsDepth));
}

Json toArray(const Json &value, int depth)
{
    if (value.is_array() || isMarked(value))
        return value;
    if (!value.is_object())
        throw std::invalid_argument("block notation: only a list or a map has entries");
    Json list = Json::array();
    for (const auto &[key, entry] : value.items()) {
        list.push_back(key);
        // Once depth reaches 0 a nested map is kept as a map, which encode then writes in the
        // object form. A marked entry comes back unchanged from the recursive call.
        if (depth > 0 && entry.is_object())
            list.push_back(toArray(entry, depth - 1));
        else
            list.push_back(entry);
    }
    return list;
}

} // namespace RebolTools
