#pragma once

#include <QString>

namespace toolbox::figma {

// What a pasted file address comes to: nothing to do (blank, or not an address at all), an
// error to show, or the file's key and the page's node id.
struct FigmaUrl
{
    enum class Kind { nothing, error, project };

    Kind kind = Kind::nothing;
    QString error;
    QString key;
    QString nodeId;

    // Reads a pasted address of a page of a design file: "https://<web host>/file/<key>..."
    // with the page's node id in its query ("node-id", decoded). The key ends at the next "/",
    // "?" or "#". A missing node id is reported before a missing file pattern.
    static FigmaUrl parse(const QString &text, const QString &webHost);
};

} // namespace toolbox::figma
