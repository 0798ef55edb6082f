// The block-notation writer, checked by reading its output back: any JSON value the client
// may send comes back as itself (the object marker aside), and no text can leave its quotes.

#include "../support/fuzz_target.h"

#include "block_reader.h"
#include "utils/extensions/json_reader.h"
#include "utils/rebol_tools.h"

#include <stdexcept>

namespace {

// The value as the writer means to send it: objects lose the "#object!" marker.
Json blockNotationExpected(const Json &value)
{
    if (value.is_array()) {
        Json list = Json::array();
        for (const Json &item : value)
            list.push_back(blockNotationExpected(item));
        return list;
    }
    if (value.is_object()) {
        Json object = Json::object();
        for (const auto &[key, item] : value.items()) {
            if (key != "#object!")
                object[key] = blockNotationExpected(item);
        }
        return object;
    }
    return value;
}

} // namespace

CORVANE_FUZZ_TARGET(block_notation)
{
    Json value;
    try {
        value = readJson(std::string_view(reinterpret_cast<const char *>(data), size));
    } catch (const JsonReadError &) {
        return 0;
    }
    QString text;
    try {
        text = RebolTools::toRebol(value);
    } catch (const std::invalid_argument &) {
        return 0; // an object key that is not a plain word is refused, not written
    }
    const Json back = BlockReader::read(text); // throws, and so aborts, on a malformed text
    FUZZ_CHECK(BlockReader::sameValue(back, blockNotationExpected(value)));

    // A list as the arguments of a command: the inside of one block.
    if (value.is_array()) {
        const Json args = BlockReader::readArgs(RebolTools::toArgs(value));
        FUZZ_CHECK(BlockReader::sameValue(args, blockNotationExpected(value)));
    }
    return 0;
}
