/*
 * Turns a design file's answer into a record from parsed JSON, a pull reader or plain text, and
 * writes and compares it through one field table. The document has its own codec, which can fall
 * back from pull reading to parsed JSON. The text route wraps a reader around the input and then
 * follows the pull route.
 */
#include "figma/src/models/service/file_response.h"

#include "figma/src/models/field_codecs.h"
#include "figma/src/models/node_fields.h"
#include "figma/src/models/record_schema.h"

namespace figma {

namespace {

// The "document" member, read by the document's reader whatever its "type" says.
struct DocumentCodec
{
    using Value = std::shared_ptr<const Document>;
    static Value read(const Json &value, const char *key)
    {
        if (!value.is_object())
            codec::throwWrongKind(key, value, "an object");
        return Document::fromJson(value);
    }
    // Tries the streaming read first. If that throws RepeatedNodeType, the reader returns to the
    // mark and the same object is read again as parsed JSON; other exceptions pass through to the
    // caller.
    static Value pull(JsonPull &json, const char *key)
    {
        if (json.peek() != JsonPull::Kind::object)
            codec::throwWrongKindAt(json, key, "an object");
        // Must be taken before fromPull moves the reader, since the fallback needs the start of
        // the object.
        const JsonPull::Mark start = json.mark();
        try {
            return Document::fromPull(json);
        } catch (const fields::RepeatedNodeType &) {
            json.restore(start);
            return Document::fromJson(json.readValue());
        }
    }
    static Json write(const Value &document) { return document->toJson(); }
    // Equal pointers, two nulls included, match without walking the trees. Otherwise both must be
    // non-null, because each is dereferenced.
    static bool same(const Value &a, const Value &b) { return a == b || a->equals(*b); }
};

const auto &fileResponseSchema()
{
    using namespace schema;
    static const auto table = schema::make<FileResponse>(
        "FileResponse",
        std::make_tuple(
            optional<codec::Text>("name", &FileResponse::name),
            optional<codec::Text>("role", &FileResponse::role),
            optional<codec::DateTime>("lastModified", &FileResponse::lastModified),
            optional<codec::Text>("thumbnailUrl", &FileResponse::thumbnailUrl),
            optional<codec::Text>("version", &FileResponse::version),
            optional<DocumentCodec>("document", &FileResponse::document),
            optional<codec::Map<codec::Record<Component>>>("components", &FileResponse::components),
            optional<codec::Map<codec::Record<ComponentSet>>>("componentSets",
                                                              &FileResponse::componentSets),
            optional<codec::Integer>("schemaVersion", &FileResponse::schemaVersion),
            optional<codec::Map<codec::Record<Style>>>("styles", &FileResponse::styles)));
    return table;
}

} // namespace

std::shared_ptr<const Canvas> FileResponse::canvas(const QString &nodeId) const
{
    if (!document || !document->children)
        return nullptr;
    for (const NodePtr &child : *document->children) {
        if (!child || child->id != nodeId)
            continue;
        // A child with the right id that is not a Canvas does not end the search; a later Canvas
        // with the same id is still returned.
        if (auto page = std::dynamic_pointer_cast<const Canvas>(child))
            return page;
    }
    return nullptr;
}

FileResponse FileResponse::fromJson(const Json &object)
{
    FileResponse record;
    fileResponseSchema().read(object, record);
    return record;
}

FileResponse FileResponse::fromPull(JsonPull &json)
{
    FileResponse record;
    fileResponseSchema().read(json, record);
    return record;
}

FileResponse FileResponse::fromText(std::string_view text)
{
    JsonPull json(text);
    FileResponse answer = fromPull(json);
    // Comes after the answer's object has been consumed, and is skipped when fromPull throws.
    json.finish();
    return answer;
}

Json FileResponse::toJson() const
{
    return fileResponseSchema().write(*this);
}

bool FileResponse::operator==(const FileResponse &other) const
{
    return fileResponseSchema().same(*this, other);
}

} // namespace figma
