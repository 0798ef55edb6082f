#pragma once

#include "figma/src/models/canvas.h"
#include "figma/src/models/document.h"
#include "figma/src/models/ordered_map.h"
#include "figma/src/models/service/component.h"
#include "figma/src/models/service/component_set.h"
#include "figma/src/models/service/style.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_pull.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace figma {

// The answer for one design file: its document tree and the metadata of what it publishes.
// The document is shared, not copied, when the answer is.
struct FileResponse
{
    std::optional<QString> name;
    std::optional<QString> role;
    std::optional<QDateTime> lastModified;
    std::optional<QString> thumbnailUrl;
    std::optional<QString> version;
    std::shared_ptr<const Document> document; // none when the answer has no "document"
    std::optional<OrderedMap<QString, Component>> components;
    std::optional<OrderedMap<QString, ComponentSet>> componentSets;
    std::optional<qint64> schemaVersion;
    std::optional<OrderedMap<QString, Style>> styles;

    // The page with that node id: the first child of the document that has this id and is a
    // page. None when there is no document or no such child.
    std::shared_ptr<const Canvas> canvas(const QString &nodeId) const;

    static FileResponse fromJson(const Json &object);
    // Read straight from the reader before the answer's object.
    static FileResponse fromPull(JsonPull &json);
    // The answer read from its text, without parsing it into JSON first (a file of tens of
    // megabytes). Text that is not JSON, or nests deeper than outside JSON may, throws
    // JsonReadError; a member of the wrong kind ReadError, as `fromJson` does.
    static FileResponse fromText(std::string_view text);
    Json toJson() const;
    bool operator==(const FileResponse &other) const;
};

} // namespace figma
