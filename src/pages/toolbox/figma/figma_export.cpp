/*
 * Covers both ends of the export without the request itself: address() builds what to ask for, and
 * cells() turns the answer into layers paired with picture addresses. One bad entry throws, so a
 * caller gets the whole list or nothing.
 */
#include "pages/toolbox/figma/figma_export.h"

#include "pages/toolbox/figma/figma_page_error.h"
#include "utils/extensions/json_reader.h"
#include "utils/extensions/string_extension.h"

namespace toolbox::figma::FigmaExport {

QString address(const QUrl &api, const QString &apiVersion, const QString &key,
                const QStringList &ids)
{
    QString base = api.toString(QUrl::FullyEncoded);
    // All slashes at the end go, so a base ending in two of them still gets just the one added
    // below.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + apiVersion + QStringLiteral("/images/") +
           StringExtension::encodeUriComponent(key) + QStringLiteral("/?ids=") +
           ids.join(QLatin1Char(',')) + QStringLiteral("&format=svg&use_simplify_stroke=false");
}

QList<FigmaGridCell> cells(const QByteArray &body, const QHash<QString, ::figma::NodePtr> &layers)
{
    const Json answer = readJson(body);
    const Json *images = jsonMember(answer, "images");
    if (!images || !images->is_object())
        throw FigmaPageError(QStringLiteral("The export answer holds no \"images\" map"));
    QList<FigmaGridCell> cells;
    // `address` is the entry's value here and hides the function of that name. Only ids present in
    // the answer are checked; a layer it leaves out just gets no cell.
    for (const auto &[id, address] : images->items()) {
        const QString nodeId = QString::fromStdString(id);
        const auto layer = layers.constFind(nodeId);
        if (layer == layers.cend())
            throw FigmaPageError(
                QStringLiteral("The export answer names %1, which is no layer of the page")
                    .arg(nodeId));
        if (!address.is_string())
            throw FigmaPageError(
                QStringLiteral("The export answer has no picture address for %1").arg(nodeId));
        cells.append({*layer, QString::fromStdString(address.get<std::string>())});
    }
    return cells;
}

} // namespace toolbox::figma::FigmaExport
