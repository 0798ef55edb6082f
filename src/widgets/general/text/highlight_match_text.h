#pragma once

#include "widgets/general/text/overflow_text.h"

#include <QRegularExpression>

#include <optional>

// A text with the parts that match a search pattern in bold highlight orange, after an
// optional prefix that is never highlighted (a field name and ": ", say). Cut by `overflow`,
// fading by default.
class HighlightMatchText : public OverflowText
{
    Q_OBJECT
public:
    HighlightMatchText(const QString &text, TextStyle style, const QRegularExpression &pattern,
                       std::optional<TextOverflow> overflow = std::nullopt,
                       const std::optional<QString> &prefix = std::nullopt,
                       QWidget *parent = nullptr);

    // The highlighted runs of `prefix` + `text`: one per non-empty match of the pattern in
    // `text`, shifted past the prefix.
    static QList<Run> highlights(const QString &text, const QRegularExpression &pattern,
                                 qsizetype prefixLength);
    // The style of a match: orange 0xFFFF9800, weight 700.
    static TextStyle matchStyle();
};
