#pragma once

#include "widgets/svg/replace_data.h"

#include <QList>

// An ordered set of rewriting rules. Rule sets are told apart by identity: each is one shared
// constant object, and caches of rewritten texts are keyed by its address.
class ReplaceMultiData
{
public:
    explicit ReplaceMultiData(QList<ReplaceData> rules);

    ReplaceMultiData(const ReplaceMultiData &) = delete;
    ReplaceMultiData &operator=(const ReplaceMultiData &) = delete;

    const QList<ReplaceData> &rules() const { return m_rules; }

    // Applies the rules in order; each replaces every non-overlapping match in the current text,
    // left to right.
    QString redo(const QString &text) const;

private:
    QList<ReplaceData> m_rules;
};

// The rule set that turns a picture drawn in white (for dark backgrounds) into one drawn in
// black: every "white", wherever it stands and case-sensitive, becomes "black".
const ReplaceMultiData &whiteToBlack();
