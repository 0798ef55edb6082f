#pragma once

#include "utils/extensions/json.h"

#include <QByteArray>

#include <stdexcept>
#include <string_view>

// The deepest nesting of arrays and objects that text from outside may have. Everything that
// walks a parsed value (copying, printing, comparing, our own readers) recurses once per level,
// so a limit here keeps a hostile or broken answer from exhausting the stack.
inline constexpr int jsonMaxDepth = 512;

// The deepest nesting of JSON the client reads back from its own stores (log rows, kept records,
// tagged values). What it stores wraps values read from outside in a few levels of its own (a
// log row keeps an answer under "commands", an entry and "ans"), so this allows twice the depth;
// a damaged or edited file still cannot exhaust the stack.
inline constexpr int storedJsonMaxDepth = 2 * jsonMaxDepth;

// Text that is not JSON, or JSON nested deeper than allowed. `offset` is the byte position of
// the fault in the text, or npos where the parser does not tell (a number too large).
class JsonReadError : public std::runtime_error
{
public:
    JsonReadError(const std::string &message, std::size_t offset)
        : std::runtime_error(message), m_offset(offset)
    {}

    std::size_t offset() const { return m_offset; }

private:
    std::size_t m_offset;
};

// Parses JSON text read from outside the client (server answers, files, pasted text). Nesting
// deeper than `maxDepth` arrays and objects is refused before the parser builds anything, and
// so is anything but white space after the value, a NUL byte included (`JsonPull` reads by
// the same rule). Throws JsonReadError.
Json readJson(std::string_view text, int maxDepth = jsonMaxDepth);
inline Json readJson(const QByteArray &text, int maxDepth = jsonMaxDepth)
{
    return readJson(std::string_view(text.constData(), std::size_t(text.size())), maxDepth);
}
inline Json readJson(const char *text, int maxDepth = jsonMaxDepth)
{
    return readJson(std::string_view(text), maxDepth);
}
