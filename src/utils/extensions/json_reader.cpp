#include "utils/extensions/json_reader.h"

#include <QString>

#include <cstring>

namespace {

struct JsonDepthScan
{
    bool tooDeep = false;
    std::size_t offset = 0;
};

// Counts the arrays and objects open at each point without parsing and without recursion.
// Brackets inside strings do not count; a string is skipped to its closing quote, which is the
// first quote preceded by an even number of backslashes. Malformed text is left to the parser.
JsonDepthScan scanJsonDepth(std::string_view text, int maxDepth)
{
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    int depth = 0;
    for (const char *p = begin; p < end; ++p) {
        switch (*p) {
        case '"': {
            const char *quote = p + 1;
            for (;;) {
                quote =
                    static_cast<const char *>(std::memchr(quote, '"', std::size_t(end - quote)));
                if (!quote)
                    return {};
                const char *escapes = quote;
                while (escapes > p + 1 && escapes[-1] == '\\')
                    --escapes;
                if ((quote - escapes) % 2 == 0)
                    break;
                ++quote;
            }
            p = quote;
            break;
        }
        case '[':
        case '{':
            if (++depth > maxDepth)
                return {true, std::size_t(p - begin)};
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return {};
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest reads well.
// They quote the bytes around the fault as they are, which may be a piece of a character: the
// message is made valid UTF-8, as it ends up in failure texts and log rows written as JSON.
std::string jsonParseMessage(const nlohmann::json::exception &error)
{
    std::string_view message = error.what();
    if (const auto close = message.find("] ");
        !message.empty() && message.front() == '[' && close != std::string_view::npos)
        message.remove_prefix(close + 2);
    return "JSON " + QString::fromUtf8(message.data(), qsizetype(message.size())).toStdString();
}

} // namespace

Json readJson(std::string_view text, int maxDepth)
{
    if (const JsonDepthScan scan = scanJsonDepth(text, maxDepth); scan.tooDeep) {
        throw JsonReadError("JSON nested deeper than " + std::to_string(maxDepth) +
                                " levels at byte " + std::to_string(scan.offset),
                            scan.offset);
    }
    Json value;
    try {
        value = Json::parse(text);
    } catch (const nlohmann::json::parse_error &error) {
        throw JsonReadError(jsonParseMessage(error), error.byte);
    } catch (const nlohmann::json::exception &error) {
        // A number too large for a double ("1e999") is refused while the value is built.
        throw JsonReadError(jsonParseMessage(error), std::string_view::npos);
    }
    // The parser takes a NUL byte for the end of the text, so a value followed by a NUL and
    // anything at all reads as that value alone. A NUL inside the value fails above (in a
    // string it is an unescaped control character, elsewhere the text ends too early): one
    // here comes after the value, and text after the value is refused as any other tail is.
    if (const void *nul = std::memchr(text.data(), 0, text.size())) {
        const auto offset = std::size_t(static_cast<const char *>(nul) - text.data());
        throw JsonReadError("JSON parse error at byte " + std::to_string(offset) +
                                ": syntax error - the text goes on after its value (a NUL "
                                "byte); expected end of input",
                            offset);
    }
    return value;
}
