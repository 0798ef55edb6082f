#pragma once

#include "utils/extensions/json.h"
#include "utils/extensions/json_reader.h"

#include <string>
#include <string_view>
#include <vector>

// Reads JSON text value by value, for readers that turn large texts straight into records of
// their own (a design file of tens of megabytes) without building a JSON value of the whole
// text first. It takes exactly the text `readJson` takes and reads the same values from it:
// strict JSON (RFC 8259) in UTF-8, a byte-order mark at the start allowed, integers that fit
// 64 bits as integers (unsigned when not negative) and other numbers as doubles, objects nested
// at most `maxDepth` deep. Faults throw JsonReadError with the byte offset.
//
//     JsonPull json(text);
//     json.beginObject();
//     for (std::string_view key; json.nextMember(key);)
//         key == "name" ? name = json.readString() : json.skip();
//     json.finish();
class JsonPull
{
public:
    enum class Kind { null, boolean, number, string, object, array };

    explicit JsonPull(std::string_view text, int maxDepth = jsonMaxDepth);

    // The kind of the next value; fails where no value can start.
    Kind peek();

    void readNull();
    bool readBool();
    // An integer (unsigned when not negative) or a double, as a JSON value.
    Json readNumber();
    // The decoded text; valid until the next read.
    std::string_view readString();

    // Enters an object; `nextMember` then answers each member's key with the reader before its
    // value (which must be read or skipped), and false once the object has ended.
    void beginObject();
    bool nextMember(std::string_view &key);
    // Enters an array; `nextElement` answers true before each element, false at its end.
    void beginArray();
    bool nextElement();

    // Passes over the next value.
    void skip();
    // The next value as a JSON value, members in the order of the text (a repeated key keeps
    // its first place and its last value, as `readJson` reads it).
    Json readValue();
    // Fails unless only white space is left.
    void finish();

    // A place in the text to come back to, for a reader that looks ahead (at a member that
    // decides how the rest is read) before it reads.
    struct Mark
    {
        const char *pos;
        std::size_t depth;
        bool due;
    };
    Mark mark()
    {
        next();
        return {m_pos, m_open.size(), m_due};
    }
    void restore(const Mark &mark)
    {
        m_pos = mark.pos;
        m_open.resize(mark.depth);
        m_due = mark.due;
    }
    // Passes over what is left of the value that began at `start`, after a reader of it
    // stopped anywhere inside (before or after one of its values, in containers it opened):
    // a reader that gives up on a value but goes on with the text. It goes on from where the
    // reader stopped, never reading again what was read: a failure deep in a tree, given up
    // at every level that holds it, costs one pass over the text.
    void skipRest(const Mark &start);

    // The byte offset of the next thing to read.
    std::size_t offset() const { return std::size_t(m_pos - m_begin); }
    // Throws JsonReadError at the current offset: "JSON syntax error at byte <n>: <what>".
    [[noreturn]] void fail(const char *what) const;

private:
    char next(); // the next byte past white space, not consumed
    void expect(char c, const char *what);
    void enter(bool object);
    Json readNumberAt();
    std::string_view readStringAt();
    bool readEscape(std::string &out);

    const char *m_begin;
    const char *m_pos;
    const char *m_end;
    int m_maxDepth;
    struct Open
    {
        bool object;
        bool first; // whether its first member or element is still to come
    };
    std::vector<Open> m_open;
    // Whether the reader stands before a value: at the start, after a key or before an element.
    bool m_due = true;
    std::string m_buffer; // texts with escapes, decoded
};
