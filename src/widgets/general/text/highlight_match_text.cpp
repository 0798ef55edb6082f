/*
 * Joins the prefix and the text into one string for the base class and marks the pattern's matches
 * as runs over it. The pattern is run on the text alone, so match positions have to be shifted by
 * the prefix's length.
 */
#include "widgets/general/text/highlight_match_text.h"

#include "widgets/corvane_colors.h"

HighlightMatchText::HighlightMatchText(const QString &text, TextStyle style,
                                       const QRegularExpression &pattern,
                                       std::optional<TextOverflow> overflow,
                                       const std::optional<QString> &prefix, QWidget *parent)
    : OverflowText(prefix.value_or(QString()) + text, std::move(style), parent)
{
    setOverflow(overflow.value_or(TextOverflow::fade));
    setRuns(highlights(text, pattern, prefix ? prefix->size() : 0));
}

TextStyle HighlightMatchText::matchStyle()
{
    // Sets only colour and weight, so the size still comes from the text's own style.
    return TextStyle{}.withColor(CorvaneColors::fixed(ColorRole::matchHighlight)).withWeight(700);
}

QList<OverflowText::Run> HighlightMatchText::highlights(const QString &text,
                                                        const QRegularExpression &pattern,
                                                        qsizetype prefixLength)
{
    QList<Run> runs;
    if (!pattern.isValid() || pattern.pattern().isEmpty())
        return runs;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        // A pattern such as `a*` also matches between letters, where there is nothing to colour.
        if (match.capturedLength() == 0)
            continue;
        // With a prefix of 5 characters, a match at 3 in the text starts its run at 8.
        runs.append(
            {int(prefixLength + match.capturedStart()), int(match.capturedLength()), matchStyle()});
    }
    return runs;
}
