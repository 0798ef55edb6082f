/*
 * Reads JSON from a text in one forward pass, either driven step by step by a caller or as whole
 * values through readValue. A caller looks at the next kind with peek, then reads that value or
 * opens a container and calls nextMember or nextElement until it answers false, which closes the
 * container. The stack of open containers checks commas and depth, and m_due records that a value
 * has been announced but not yet begun, which lets skipRest continue from wherever a reader
 * stopped. Failures are thrown as JsonReadError with the byte offset.
 */
#include "utils/extensions/json_pull.h"

#include "utils/extensions/json_object_builder.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

bool jsonIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Answers -1 for a character that is no hex digit.
int jsonHexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Writes one to four bytes by the size of the code: U+00E9 gives C3 A9, from 0xC0 | 3 and 0x80 |
// 0x29. Surrogates are not refused here; readEscape has to sort them out before calling.
void jsonAppendUtf8(std::string &out, char32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at `p` (RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0.
int jsonUtf8Length(const unsigned char *p, const unsigned char *end)
{
    // Tests the bound before it looks at a byte, so a sequence cut off by the end of the text
    // counts as malformed.
    const auto follows = [p, end](int i, unsigned char low, unsigned char high) {
        return p + i < end && p[i] >= low && p[i] <= high;
    };
    const unsigned char c = p[0];
    if (c >= 0xC2 && c <= 0xDF)
        return follows(1, 0x80, 0xBF) ? 2 : 0;
    // The narrower second byte after E0, and after F0 below, shuts out overlong forms.
    if (c == 0xE0)
        return follows(1, 0xA0, 0xBF) && follows(2, 0x80, 0xBF) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
        return follows(1, 0x80, 0xBF) && follows(2, 0x80, 0xBF) ? 3 : 0;
    // After ED a second byte above 9F would encode a surrogate.
    if (c == 0xED)
        return follows(1, 0x80, 0x9F) && follows(2, 0x80, 0xBF) ? 3 : 0;
    if (c == 0xF0)
        return follows(1, 0x90, 0xBF) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3)
        return follows(1, 0x80, 0xBF) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
    // After F4 a second byte above 8F would go past U+10FFFF.
    if (c == 0xF4)
        return follows(1, 0x80, 0x8F) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
    // 80 to BF only continue a sequence, C0 and C1 could only start overlong forms, and F5 to FF
    // lie past the range.
    return 0;
}

// A double in the C locale whatever the process's locale (the application sets the user's).
double jsonCLocaleDouble(const std::string &text)
{
    // Created once and kept for the life of the process. Plain strtod would follow the user's
    // locale, where a decimal comma makes "1.5" stop at the point.
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return strtod_l(text.c_str(), nullptr, c);
}

} // namespace

// Keeps pointers into the text, not a copy, so the text must outlive the reader and the unescaped
// views it hands out.
JsonPull::JsonPull(std::string_view text, int maxDepth)
    : m_begin(text.data()), m_pos(text.data()), m_end(text.data() + text.size()),
      m_maxDepth(maxDepth)
{
    // A byte-order mark may open the text, as the JSON library allows it.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        m_pos += 3;
}

// Does not return: it throws with the current position, so callers that want another offset
// reported move m_pos first.
void JsonPull::fail(const char *what) const
{
    throw JsonReadError("JSON syntax error at byte " + std::to_string(offset()) + ": " + what,
                        offset());
}

char JsonPull::next()
{
    while (m_pos < m_end && (*m_pos == ' ' || *m_pos == '\n' || *m_pos == '\r' || *m_pos == '\t'))
        ++m_pos;
    // A zero byte in the text gives the same answer as the end, so callers compare m_pos with
    // m_end where the difference matters.
    return m_pos < m_end ? *m_pos : '\0';
}

void JsonPull::expect(char c, const char *what)
{
    if (next() != c || m_pos == m_end)
        fail(what);
    ++m_pos;
}

// Moves past white space but not into the value, so it can be called repeatedly and leaves m_pos
// at the value's first byte. The kind is judged by that byte alone: "txt" counts as boolean until
// readBool compares the whole word.
JsonPull::Kind JsonPull::peek()
{
    const char c = next();
    if (m_pos == m_end)
        fail("a value was expected, the text ended");
    switch (c) {
    case '{':
        return Kind::object;
    case '[':
        return Kind::array;
    case '"':
        return Kind::string;
    case 't':
    case 'f':
        return Kind::boolean;
    case 'n':
        return Kind::null;
    default:
        if (c == '-' || jsonIsDigit(c))
            return Kind::number;
        fail("a value was expected");
    }
}

void JsonPull::readNull()
{
    // Only four bytes are compared. In "nullx" the x is left for the next call, which refuses it
    // as misplaced.
    if (peek() != Kind::null || m_end - m_pos < 4 || std::memcmp(m_pos, "null", 4) != 0)
        fail("null was expected");
    m_pos += 4;
    m_due = false;
}

bool JsonPull::readBool()
{
    if (peek() == Kind::boolean) {
        m_due = false;
        if (m_end - m_pos >= 4 && std::memcmp(m_pos, "true", 4) == 0) {
            m_pos += 4;
            return true;
        }
        if (m_end - m_pos >= 5 && std::memcmp(m_pos, "false", 5) == 0) {
            m_pos += 5;
            return false;
        }
    }
    fail("true or false was expected");
}

Json JsonPull::readNumber()
{
    if (peek() != Kind::number)
        fail("a number was expected");
    return readNumberAt();
}

// Expects m_pos at a minus sign or a digit, as peek leaves it. The JSON grammar is checked by hand
// first, and only the span found is converted.
Json JsonPull::readNumberAt()
{
    m_due = false;
    const char *start = m_pos;
    const bool negative = *m_pos == '-';
    if (negative)
        ++m_pos;
    // A leading zero ends the whole part: in "01" the 1 stays behind and is refused by whatever is
    // read next.
    if (m_pos < m_end && *m_pos == '0') {
        ++m_pos;
    } else if (m_pos < m_end && jsonIsDigit(*m_pos)) {
        while (m_pos < m_end && jsonIsDigit(*m_pos))
            ++m_pos;
    } else {
        fail("a digit was expected");
    }
    bool integer = true;
    if (m_pos < m_end && *m_pos == '.') {
        integer = false;
        ++m_pos;
        if (m_pos == m_end || !jsonIsDigit(*m_pos))
            fail("a digit was expected after the point");
        while (m_pos < m_end && jsonIsDigit(*m_pos))
            ++m_pos;
    }
    if (m_pos < m_end && (*m_pos == 'e' || *m_pos == 'E')) {
        integer = false;
        ++m_pos;
        if (m_pos < m_end && (*m_pos == '+' || *m_pos == '-'))
            ++m_pos;
        if (m_pos == m_end || !jsonIsDigit(*m_pos))
            fail("a digit was expected in the exponent");
        while (m_pos < m_end && jsonIsDigit(*m_pos))
            ++m_pos;
    }
    if (integer) {
        // Integers that fit stay integers; larger ones are read as doubles, as the library
        // reads them.
        if (negative) {
            // Negative integers are tried as signed and the others as unsigned, so whole numbers
            // from -9223372036854775808 to 18446744073709551615 stay exact.
            std::int64_t value = 0;
            if (std::from_chars(start, m_pos, value).ec == std::errc())
                return Json(value);
        } else {
            std::uint64_t value = 0;
            if (std::from_chars(start, m_pos, value).ec == std::errc())
                return Json(value);
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(start, m_pos, value);
    if (error == std::errc() && end == m_pos)
        return Json(value);
    // Out of range: a tiny number becomes zero or a subnormal, a huge one is refused.
    value = jsonCLocaleDouble(std::string(start, m_pos));
    if (!std::isfinite(value)) {
        // Steps back so that the error names the start of the number and not its end.
        m_pos = start;
        fail("number overflow");
    }
    return Json(value);
}

std::string_view JsonPull::readString()
{
    if (peek() != Kind::string)
        fail("a text was expected");
    return readStringAt();
}

// Expects m_pos at the opening quote. A text without escapes comes back as a view into the input;
// one with escapes is a view of m_buffer, which the next escaped text overwrites. Callers must
// copy the result before reading on.
std::string_view JsonPull::readStringAt()
{
    m_due = false; // a key read here is followed by its value, which `nextMember` makes due
    ++m_pos;       // the opening quote
    const char *start = m_pos;
    bool escaped = false;
    for (;;) {
        if (m_pos == m_end)
            fail("a text was not closed");
        const unsigned char c = static_cast<unsigned char>(*m_pos);
        if (c == '"') {
            const char *last = m_pos++;
            if (!escaped)
                return std::string_view(start, std::size_t(last - start));
            return m_buffer;
        }
        if (c == '\\') {
            if (!escaped) {
                // The first escape moves the text into the buffer: for ab\ncd it receives "ab",
                // then the line feed, then c and d one at a time.
                m_buffer.assign(start, std::size_t(m_pos - start));
                escaped = true;
            }
            ++m_pos;
            if (!readEscape(m_buffer))
                fail("an escape sequence is not valid");
            continue;
        }
        // JSON allows control characters in a text only in escaped form.
        if (c < 0x20)
            fail("a control character stands in a text");
        int length = 1;
        if (c >= 0x80) {
            // A multi-byte character is checked and passed over as a whole, so its later bytes are
            // not judged on their own.
            length = jsonUtf8Length(reinterpret_cast<const unsigned char *>(m_pos),
                                    reinterpret_cast<const unsigned char *>(m_end));
            if (length == 0)
                fail("a text is not valid UTF-8");
        }
        if (escaped)
            m_buffer.append(m_pos, std::size_t(length));
        m_pos += length;
    }
}

// Starts just after the backslash and appends the decoded character as UTF-8. False means the
// escape is unknown, cut short or an unpaired surrogate, and the caller raises the error.
bool JsonPull::readEscape(std::string &out)
{
    if (m_pos == m_end)
        return false;
    const char c = *m_pos++;
    switch (c) {
    case '"':
    case '\\':
    case '/':
        out += c;
        return true;
    case 'b':
        out += '\b';
        return true;
    case 'f':
        out += '\f';
        return true;
    case 'n':
        out += '\n';
        return true;
    case 'r':
        out += '\r';
        return true;
    case 't':
        out += '\t';
        return true;
    case 'u':
        break;
    default:
        return false;
    }
    // Moves past the four digits only when all of them are valid; otherwise it answers -1.
    const auto hex4 = [this]() -> int {
        if (m_end - m_pos < 4)
            return -1;
        int code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = jsonHexValue(m_pos[i]);
            if (digit < 0)
                return -1;
            code = code * 16 + digit;
        }
        m_pos += 4;
        return code;
    };
    const int code = hex4();
    if (code < 0)
        return false;
    if (code >= 0xDC00 && code <= 0xDFFF)
        return false; // a low surrogate alone
    if (code >= 0xD800 && code <= 0xDBFF) {
        // A high surrogate must be followed by an escaped low one.
        if (m_end - m_pos < 2 || m_pos[0] != '\\' || m_pos[1] != 'u')
            return false;
        m_pos += 2;
        const int low = hex4();
        // The lower bound also catches the -1 of a failed read.
        if (low < 0xDC00 || low > 0xDFFF)
            return false;
        // Each half gives ten bits: D83D with DE00 is 0x10000 + (0x3D << 10) + 0x200, which is
        // U+1F600.
        jsonAppendUtf8(out, 0x10000 + ((char32_t(code) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
        return true;
    }
    jsonAppendUtf8(out, char32_t(code));
    return true;
}

void JsonPull::enter(bool object)
{
    // The limit counts containers open at once: with a limit of 1 an array may be read, but no
    // array inside it. It also bounds the recursion of readValue and skip.
    if (int(m_open.size()) >= m_maxDepth) {
        throw JsonReadError("JSON nested deeper than " + std::to_string(m_maxDepth) +
                                " levels at byte " + std::to_string(offset()),
                            offset());
    }
    ++m_pos;
    // The second field says that no member or element has been read yet, so no comma is due.
    m_open.push_back({object, true});
    m_due = false;
}

void JsonPull::beginObject()
{
    if (peek() != Kind::object)
        fail("an object was expected");
    enter(true);
}

// Call it after beginObject, and consume each member's value before the next call. The key may lie
// in the shared buffer and is lost once a value is read.
bool JsonPull::nextMember(std::string_view &key)
{
    char c = next();
    if (c == '}' && m_pos < m_end) {
        ++m_pos;
        m_open.pop_back();
        m_due = false;
        return false;
    }
    // Only members after the first need a comma. In {"a":1,} the comma is taken and the brace then
    // fails the test for a member name.
    if (m_open.back().first) {
        m_open.back().first = false;
    } else {
        if (c != ',' || m_pos == m_end)
            fail("',' or '}' was expected");
        ++m_pos;
        c = next();
    }
    if (c != '"' || m_pos == m_end)
        fail("a member name was expected");
    key = readStringAt();
    expect(':', "':' was expected");
    // Set after the key because readStringAt clears the flag for any text it reads.
    m_due = true;
    return true;
}

void JsonPull::beginArray()
{
    if (peek() != Kind::array)
        fail("an array was expected");
    enter(false);
}

// Announces an element without looking at it. For [1,] it takes the comma and answers true, and
// the read that follows refuses the bracket.
bool JsonPull::nextElement()
{
    const char c = next();
    if (c == ']' && m_pos < m_end) {
        ++m_pos;
        m_open.pop_back();
        m_due = false;
        return false;
    }
    if (m_open.back().first)
        m_open.back().first = false;
    else if (c != ',' || m_pos == m_end)
        fail("',' or ']' was expected");
    else
        ++m_pos;
    m_due = true;
    return true;
}

// Goes through the same functions as a real read, so syntax, UTF-8, number range and depth are
// checked alike; only the tree is not built.
void JsonPull::skip()
{
    switch (peek()) {
    case Kind::object: {
        beginObject();
        for (std::string_view key; nextMember(key);)
            skip();
        return;
    }
    case Kind::array:
        beginArray();
        while (nextElement())
            skip();
        return;
    case Kind::string:
        readStringAt();
        return;
    case Kind::number:
        readNumberAt();
        return;
    case Kind::boolean:
        readBool();
        return;
    case Kind::null:
        readNull();
        return;
    }
}

void JsonPull::skipRest(const Mark &start)
{
    // The value the reader stood before, then what is left of each container it opened.
    if (m_due)
        skip();
    // Each pass finishes the innermost container, whose closing bracket takes it off the stack. It
    // stops at the starting depth, so containers opened before the mark stay open for their own
    // reader.
    while (m_open.size() > start.depth) {
        if (m_open.back().object) {
            for (std::string_view key; nextMember(key);)
                skip();
        } else {
            while (nextElement())
                skip();
        }
    }
}

// Builds the whole tree by recursion. Repeated keys are settled when the builder is taken:
// {"a":1,"a":2} gives one member "a" with the value 2.
Json JsonPull::readValue()
{
    switch (peek()) {
    case Kind::object: {
        JsonObjectBuilder members;
        beginObject();
        for (std::string_view key; nextMember(key);) {
            // Placed before the value is read: its own texts reuse the buffer.
            Json &value = members.add(std::string(key));
            value = readValue();
        }
        return members.take();
    }
    case Kind::array: {
        Json array = Json::array();
        auto &elements = array.get_ref<Json::array_t &>();
        beginArray();
        while (nextElement())
            elements.push_back(readValue());
        return array;
    }
    case Kind::string:
        // Copied at once, as the view may point into the shared buffer.
        return Json(std::string(readStringAt()));
    case Kind::number:
        return readNumberAt();
    case Kind::boolean:
        return Json(readBool());
    case Kind::null:
        readNull();
        return Json();
    }
    return Json();
}

// Call it after the outermost value. White space may follow, but any other byte is an error.
void JsonPull::finish()
{
    next();
    if (m_pos != m_end)
        fail("the text goes on after its value");
}
