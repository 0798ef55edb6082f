/*
 * Passes an exported icon to its base class under a key joined from file and node.
 */
#include "widgets/svg/figma_svg_data.h"

// The base takes width before height, so the two swap places here.
FigmaSvgData::FigmaSvgData(QString data, const QString &designFileKey, QString name,
                           const QString &nodeId, double height, double width)
    : SvgStringSource(std::move(data), std::move(name), makeKey(designFileKey, nodeId), width,
                      height)
{}

QString FigmaSvgData::makeKey(const QString &designFileKey, const QString &nodeId)
{
    return designFileKey + QLatin1Char(',') + nodeId;
}
