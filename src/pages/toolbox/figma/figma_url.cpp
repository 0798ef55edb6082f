/*
 * Sorts pasted text into nothing, an error or a project by a chain of early returns, whose order
 * decides which message is shown. For a matching host, "/file/AbC/Home?node-id=1%3A2" yields the
 * key "AbC" and the node id "1:2".
 */
#include "pages/toolbox/figma/figma_url.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace toolbox::figma {

FigmaUrl FigmaUrl::parse(const QString &text, const QString &webHost)
{
    FigmaUrl result;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return result;
    // A bare word is a valid relative address for QUrl, so "hello" passes this check and ends at
    // the node-id error, not at `nothing`.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return result;
    // The key stops before a query or fragment too: an address without the file's name
    // ("/file/<key>?node-id=...") names the same file.
    const QRegularExpression pattern(QStringLiteral("https://") +
                                     QRegularExpression::escape(webHost) +
                                     QStringLiteral("/file/([^/?#]+)"));
    const QRegularExpressionMatch match = pattern.match(trimmed);
    const QUrlQuery query(url);
    const QString nodeId = query.hasQueryItem(QStringLiteral("node-id"))
                               ? query.queryItemValue(QStringLiteral("node-id"), QUrl::FullyDecoded)
                               : QString();
    // An empty value, as in "?node-id=", counts as missing too.
    if (nodeId.isEmpty()) {
        result.kind = Kind::error;
        result.error = QStringLiteral("Url must have a node-id");
        return result;
    }
    if (!match.hasMatch()) {
        result.kind = Kind::error;
        result.error = QStringLiteral("Value doesn't match a figma project");
        return result;
    }
    result.kind = Kind::project;
    result.key = match.captured(1);
    result.nodeId = nodeId;
    return result;
}

} // namespace toolbox::figma
