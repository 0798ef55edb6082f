#pragma once

#include "pages/toolbox/figma/figma_grid.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace toolbox::figma {

// The design service's export of a page's layers as SVG pictures: the request's address and
// the reading of its answer into the grid's cells.
namespace FigmaExport {

// "<api>/<version>/images/<key>/?ids=<ids>&format=svg&use_simplify_stroke=false": the key
// encoded as one path segment, the ids as they are, joined with commas (the service wants the
// "/" before the "?").
QString address(const QUrl &api, const QString &apiVersion, const QString &key,
                const QStringList &ids);

// The cells of an answer {"images": {id: address}}, in the answer's order. Every id must be
// one of `layers`, every address a text; anything else throws `FigmaPageError`, and text that
// is not JSON `JsonReadError`.
QList<FigmaGridCell> cells(const QByteArray &body, const QHash<QString, ::figma::NodePtr> &layers);

} // namespace FigmaExport

} // namespace toolbox::figma
