/*
 * Reads JSON while leaving chosen nested values as compact text, and turns such text back into
 * trees on demand. KeepingReader follows a path of keys and array steps down to the objects to be
 * judged; there it skips over arrays and objects that are not on the read list and stores their
 * bytes as marked binary values. The reader's position and the text it was given must stay in
 * step, since the kept bytes are cut out by offset.
 */
#include "utils/extensions/json_kept_text.h"

#include "utils/extensions/json_object_builder.h"
#include "utils/extensions/json_pull.h"

#include <algorithm>

namespace JsonKeptText {

// The bytes are stored as given, without a check that they are JSON.
Json make(std::string_view text)
{
    return Json::binary(Json::binary_t::container_type(text.begin(), text.end()), subtype);
}

// The view points into the value's own bytes, so it holds only while that value lives unchanged.
std::optional<std::string_view> textOf(const Json &value)
{
    if (!value.is_binary())
        return std::nullopt;
    const Json::binary_t &bytes = value.get_binary();
    // Binary values without the marking subtype are ordinary data and must not be read as JSON.
    if (!bytes.has_subtype() || bytes.subtype() != subtype)
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

// Rebuilds objects and arrays member by member in their order. The result of readJson is not
// searched again, as parsed text cannot contain a kept value.
Json read(const Json &value)
{
    if (const std::optional<std::string_view> text = textOf(value)) {
        try {
            return readJson(*text);
        } catch (const JsonReadError &) {
            return Json(std::string(*text));
        }
    }
    if (value.is_object()) {
        Json out = Json::object();
        auto &members = out.get_ref<Json::object_t &>();
        members.reserve(value.size());
        for (auto it = value.begin(); it != value.end(); ++it)
            members.emplace_back(it.key(), read(it.value()));
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        auto &elements = out.get_ref<Json::array_t &>();
        elements.reserve(value.size());
        for (const Json &element : value)
            elements.push_back(read(element));
        return out;
    }
    return value;
}

} // namespace JsonKeptText

namespace {

// The text of one JSON value without the white space between its tokens.
std::string compactJsonText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            // The character after a backslash is copied along with it, so an escaped quote does
            // not end the text. From {"a" : "x\" y"} only the blanks around the colon are dropped;
            // the one inside the text stays.
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        inString = c == '"';
        out += c;
    }
    return out;
}

// Reads a value with `JsonPull`, following `keep.path` to the objects whose members it judges.
class KeepingReader
{
public:
    KeepingReader(std::string_view text, const JsonKeptMembers &keep, int maxDepth)
        : m_text(text), m_pull(text, maxDepth), m_keep(keep)
    {}

    // Needs a fresh reader. The call to finish refuses anything but white space after the value.
    Json readAll()
    {
        Json value = readAt(0);
        m_pull.finish();
        return value;
    }

private:
    // The next value, `step` elements of the path followed to it.
    Json readAt(std::size_t step)
    {
        // With the path "items", "[]" and the read name "id", step 0 enters the member "items",
        // step 1 goes through its elements, and step 2 judges each one. In {"id": [1], "x": {"a":
        // 1}} "id" becomes an array and "x" is kept as {"a":1}.
        if (step == m_keep.path.size())
            return readJudged();
        const std::string &along = m_keep.path[step];
        const bool elements = along == "[]";
        switch (m_pull.peek()) {
        case JsonPull::Kind::object: {
            // Where the path and the text disagree, an object met at "[]" or an array met at a
            // key, the value is read whole and nothing in it is kept.
            if (elements)
                return m_pull.readValue();
            JsonObjectBuilder members;
            m_pull.beginObject();
            for (std::string_view key; m_pull.nextMember(key);) {
                // Compared and copied before the value is read, because reading may overwrite the
                // buffer that the key points into.
                const bool onPath = key == along;
                Json &value = members.add(std::string(key));
                value = onPath ? readAt(step + 1) : m_pull.readValue();
            }
            return members.take();
        }
        case JsonPull::Kind::array: {
            if (!elements)
                return m_pull.readValue();
            Json array = Json::array();
            auto &items = array.get_ref<Json::array_t &>();
            m_pull.beginArray();
            while (m_pull.nextElement())
                items.push_back(readAt(step + 1));
            return array;
        }
        default:
            return m_pull.readValue();
        }
    }

    // An object whose members are kept as text unless the client reads them.
    Json readJudged()
    {
        // Only objects have members to judge; anything else at the end of the path is read as
        // usual.
        if (m_pull.peek() != JsonPull::Kind::object)
            return m_pull.readValue();
        JsonObjectBuilder members;
        m_pull.beginObject();
        for (std::string_view key; m_pull.nextMember(key);) {
            const bool read =
                std::find(m_keep.read.begin(), m_keep.read.end(), key) != m_keep.read.end();
            Json &value = members.add(std::string(key));
            const JsonPull::Kind kind = m_pull.peek();
            // Single values are parsed even when not listed; only arrays and objects are kept as
            // text.
            if (read || (kind != JsonPull::Kind::object && kind != JsonPull::Kind::array)) {
                value = m_pull.readValue();
                continue;
            }
            // `peek` stands at the value's first byte; `skip` checks it as a read would.
            const std::size_t start = m_pull.offset();
            // After the skip the offset stands just past the value, so start and offset enclose
            // exactly its bytes.
            m_pull.skip();
            value =
                JsonKeptText::make(compactJsonText(m_text.substr(start, m_pull.offset() - start)));
        }
        return members.take();
    }

    std::string_view m_text;
    JsonPull m_pull;
    // Only referred to, so the caller's `keep` must outlive the reader, as it does in
    // readJsonKeeping.
    const JsonKeptMembers &m_keep;
};

} // namespace

Json readJsonKeeping(std::string_view text, const JsonKeptMembers &keep, int maxDepth)
{
    try {
        return KeepingReader(text, keep, maxDepth).readAll();
    } catch (const JsonReadError &) {
        // The failure `readJson` reports for the same text (its words, its offset): only a
        // failed answer is read twice.
        return readJson(text, maxDepth);
    }
}
