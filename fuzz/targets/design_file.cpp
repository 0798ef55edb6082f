// A design file's answer read straight from its text: whatever the parsed text reads to, the
// text reads to the same file; text the parsed reading refuses is refused (as JSON or as a
// record), never half read.

#include "../support/fuzz_target.h"

#include "figma/src/models/read_error.h"
#include "figma/src/models/service/file_response.h"
#include "utils/extensions/json_reader.h"

CORVANE_FUZZ_TARGET(design_file)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::optional<figma::FileResponse> parsed;
    try {
        parsed = figma::FileResponse::fromJson(readJson(text));
    } catch (const JsonReadError &) {
    } catch (const figma::ReadError &) {
    }
    std::optional<figma::FileResponse> pulled;
    try {
        pulled = figma::FileResponse::fromText(text);
    } catch (const JsonReadError &) {
    } catch (const figma::ReadError &) {
    }
    FUZZ_CHECK(parsed.has_value() == pulled.has_value());
    if (parsed) {
        FUZZ_CHECK(*parsed == *pulled);
        FUZZ_CHECK(parsed->toJson().dump() == pulled->toJson().dump());
    }
    return 0;
}
