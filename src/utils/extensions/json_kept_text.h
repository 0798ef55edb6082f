#pragma once

#include "utils/extensions/json.h"
#include "utils/extensions/json_reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A value of outside text that the client does not read, kept as its JSON text instead of a
// parsed tree. Parsed, one value nested in another costs about 100 bytes where its text has a
// few: a day of 2,000 meetings whose one member each held a value 500 levels deep (6.5 MB of
// text) grew the process by 23 times its size, and freeing it again took as long on the
// window's thread. Kept, such a value costs its text.
//
// A kept value stands in its own place (a JSON binary value of a subtype of its own, which no
// JSON text can make): the members around it keep their order, a copy copies the text, and two
// are equal when their texts are. Whatever shows a value or writes it out as text reads its
// kept texts first (`JsonKeptText::read`; `MapEx::encoded` and the log rows do).
namespace JsonKeptText {

// The binary subtype that marks JSON text.
inline constexpr std::uint64_t subtype = 0x4A534F4E;

// A kept value of `text`, which must be one JSON value that `readJson` takes.
Json make(std::string_view text);
// The text of a kept value; none for any other value.
std::optional<std::string_view> textOf(const Json &value);
// `value` with each kept text in it read as JSON (a text that cannot be read, which `make` is
// never given, as a JSON string of its text).
Json read(const Json &value);

} // namespace JsonKeptText

// Which members of a value a reader keeps as text (`readJsonKeeping`): in the objects found at
// `path`, every member whose value is an array or an object, except those named in `read`.
struct JsonKeptMembers
{
    // From the value read: the key of a member, or "[]" for each element of an array. An empty
    // path names the value itself.
    std::vector<std::string> path;
    // The members the client reads, read as JSON whatever they hold.
    std::vector<std::string> read;
};

// Reads the text as `readJson` does (the same texts, the same values, the same failures), but
// the members `keep` names are kept as text (`JsonKeptText`), without white space, and never
// parsed into a tree. Throws JsonReadError.
Json readJsonKeeping(std::string_view text, const JsonKeptMembers &keep,
                     int maxDepth = jsonMaxDepth);
