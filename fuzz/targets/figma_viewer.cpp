// What the design-file viewer reads from outside besides the client's answers: an export's
// answer under a page of three layers, and a pasted file address.

#include "../support/fuzz_target.h"

#include "pages/toolbox/figma/figma_export.h"
#include "pages/toolbox/figma/figma_page_error.h"
#include "pages/toolbox/figma/figma_url.h"
#include "utils/extensions/json_reader.h"

CORVANE_FUZZ_TARGET(figma_viewer)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    QHash<QString, figma::NodePtr> layers;
    for (const char *id : {"1:10", "1:11", "I1:12;3:4"}) {
        auto node = std::make_shared<figma::Node>();
        node->id = QString::fromLatin1(id);
        layers.insert(node->id, node);
    }
    try {
        // Every cell is a layer of the page.
        for (const toolbox::figma::FigmaGridCell &cell :
             toolbox::figma::FigmaExport::cells(bytes, layers))
            FUZZ_CHECK(cell.node && layers.value(cell.node->id) == cell.node);
    } catch (const toolbox::figma::FigmaPageError &) {
    } catch (const JsonReadError &) {
    }

    // A project's key is one path segment, never empty, and comes with a node id.
    const toolbox::figma::FigmaUrl url =
        toolbox::figma::FigmaUrl::parse(QString::fromUtf8(bytes), QStringLiteral("www.figma.com"));
    if (url.kind == toolbox::figma::FigmaUrl::Kind::project) {
        FUZZ_CHECK(!url.key.isEmpty() && !url.nodeId.isEmpty());
        FUZZ_CHECK(!url.key.contains(QLatin1Char('/')) && !url.key.contains(QLatin1Char('?')));
    }
    if (url.kind == toolbox::figma::FigmaUrl::Kind::error)
        FUZZ_CHECK(!url.error.isEmpty());
    return 0;
}
