#include "utils/extensions/json_reader.h"

#include "utils/extensions/json_object_builder.h"

#include <QString>

#include <cstring>
#include <vector>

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

// Builds the value of the parser's events as the library's own builder does, but objects in
// linear time (`JsonObjectBuilder`): the library places each member by walking the members
// already placed.
class JsonValueBuilder
{
public:
    using Number = Json::number_integer_t;
    using Unsigned = Json::number_unsigned_t;
    using Float = Json::number_float_t;

    Json take() { return std::move(m_root); }

    bool null() { return place(Json()); }
    bool boolean(bool value) { return place(Json(value)); }
    bool number_integer(Number value) { return place(Json(value)); }
    bool number_unsigned(Unsigned value) { return place(Json(value)); }
    bool number_float(Float value, const std::string &) { return place(Json(value)); }
    bool string(std::string &value) { return place(Json(std::move(value))); }
    bool binary(Json::binary_t &value) { return place(Json::binary(std::move(value))); }

    bool start_object(std::size_t)
    {
        Json &slot = slotOfNext();
        m_open.push_back({&slot, true, {}});
        return true;
    }
    bool key(std::string &name)
    {
        m_key = std::move(name);
        return true;
    }
    bool end_object()
    {
        Open &object = m_open.back();
        *object.value = object.members.take();
        m_open.pop_back();
        return true;
    }
    bool start_array(std::size_t)
    {
        Json &slot = slotOfNext();
        slot = Json::array();
        m_open.push_back({&slot, false, {}});
        return true;
    }
    bool end_array()
    {
        m_open.pop_back();
        return true;
    }

    // The parser's own exception, thrown as its builder throws it.
    template <class Exception>
    bool parse_error(std::size_t, const std::string &, const Exception &error)
    {
        throw error;
    }

private:
    // An array or object being read: where its value goes, and an object's members so far.
    struct Open
    {
        Json *value;
        bool object;
        JsonObjectBuilder members;
    };

    // Where the next value goes. An open container's place does not move while it is open:
    // its own container grows only after it has ended.
    Json &slotOfNext()
    {
        if (m_open.empty())
            return m_root;
        Open &open = m_open.back();
        if (open.object)
            return open.members.add(std::move(m_key));
        return open.value->get_ref<Json::array_t &>().emplace_back();
    }
    bool place(Json value)
    {
        slotOfNext() = std::move(value);
        return true;
    }

    Json m_root;
    std::vector<Open> m_open;
    std::string m_key;
};

} // namespace

Json readJson(std::string_view text, int maxDepth)
{
    if (const JsonDepthScan scan = scanJsonDepth(text, maxDepth); scan.tooDeep) {
        throw JsonReadError("JSON nested deeper than " + std::to_string(maxDepth) +
                                " levels at byte " + std::to_string(scan.offset),
                            scan.offset);
    }
    JsonValueBuilder builder;
    try {
        Json::sax_parse(text, &builder);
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
    return builder.take();
}
