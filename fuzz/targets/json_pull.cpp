// The value-by-value JSON reader against the JSON library's parser: both take the same texts
// and read the same values from them (kinds of numbers and the order of keys included).

#include "../support/fuzz_target.h"

#include "utils/extensions/json_pull.h"
#include "utils/extensions/json_reader.h"

namespace {

struct Stop
{
};

// Reads the value member by member, element by element, giving up (Stop) before or after the
// value at which `steps` runs out.
void walk(JsonPull &json, int &steps)
{
    if (steps-- == 0)
        throw Stop{};
    switch (json.peek()) {
    case JsonPull::Kind::object:
        json.beginObject();
        for (std::string_view key; json.nextMember(key);)
            walk(json, steps);
        break;
    case JsonPull::Kind::array:
        json.beginArray();
        while (json.nextElement())
            walk(json, steps);
        break;
    default:
        json.skip();
        break;
    }
    if (steps-- == 0)
        throw Stop{};
}

} // namespace

CORVANE_FUZZ_TARGET(json_pull)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::optional<Json> parsed;
    try {
        parsed = readJson(text);
    } catch (const JsonReadError &) {
    }
    std::optional<Json> pulled;
    try {
        JsonPull json(text);
        Json value = json.readValue();
        json.finish();
        pulled = std::move(value);
    } catch (const JsonReadError &) {
    }
    FUZZ_CHECK(parsed.has_value() == pulled.has_value());
    if (parsed)
        FUZZ_CHECK(parsed->dump() == pulled->dump());
    // Skipping takes the same texts.
    bool skipped = true;
    try {
        JsonPull json(text);
        json.skip();
        json.finish();
    } catch (const JsonReadError &) {
        skipped = false;
    }
    FUZZ_CHECK(skipped == parsed.has_value());
    // So does a reader that gives up anywhere inside and passes over the rest.
    bool passedOver = true;
    try {
        JsonPull json(text);
        const JsonPull::Mark start = json.mark();
        int steps = int(size % 29);
        try {
            walk(json, steps);
        } catch (const Stop &) {
            json.skipRest(start);
        }
        json.finish();
    } catch (const JsonReadError &) {
        passedOver = false;
    }
    FUZZ_CHECK(passedOver == parsed.has_value());
    return 0;
}
