#include "widgets/svg/svg_data.h"

#include <QRegularExpression>

// Some renderers only know the definitions (filters, gradients, clip paths) that come before the
// shapes using them, and exported pictures put theirs at the end.
QString SvgData::fix(const QString &svg)
{
    // Greedy on purpose: with several blocks, everything from the first "<defs>" to the last
    // "</defs>" moves together, so nothing between them is split from its definitions.
    static const QRegularExpression fixDef(QStringLiteral("(<defs>.*<\\/defs>)\\s*\\n?"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression fixReplace(QStringLiteral("(<svg[^>]*>)"));

    const QRegularExpressionMatch block = fixDef.match(svg);
    if (!block.hasMatch())
        return svg;
    QString text = svg;
    text.remove(block.capturedStart(), block.capturedLength());
    const QRegularExpressionMatch tag = fixReplace.match(text);
    // Without an svg tag there is nowhere to put the block; dropping it would lose the
    // definitions, so the text stays as it was.
    if (!tag.hasMatch())
        return svg;
    text.insert(tag.capturedEnd(), QLatin1Char('\n') + block.captured(1));
    return text;
}
