// The value-by-value JSON reader against the JSON library's parser: both take the same texts
// and read the same values from them (kinds of numbers and the order of keys included).

#include "../support/fuzz_target.h"

#include "utils/extensions/json_pull.h"
#include "utils/extensions/json_reader.h"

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
    return 0;
}
