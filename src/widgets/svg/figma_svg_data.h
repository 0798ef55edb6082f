#pragma once

#include "widgets/svg/svg_string_source.h"

// An icon exported from a design file. Its key is "<design-file key>,<node id>"; the two parts
// are not kept apart.
class FigmaSvgData : public SvgStringSource
{
public:
    // Height comes before width, as the export tool hands them over.
    FigmaSvgData(QString data, const QString &designFileKey, QString name, const QString &nodeId,
                 double height, double width);

    static QString makeKey(const QString &designFileKey, const QString &nodeId);
};
