/*
 * Rewrites text by running a list of regex rules over it in turn, and supplies one shared rule
 * set, built on first use.
 */
#include "widgets/svg/replace_multi_data.h"

ReplaceMultiData::ReplaceMultiData(QList<ReplaceData> rules) : m_rules(std::move(rules)) {}

QString ReplaceMultiData::redo(const QString &text) const
{
    QString current = text;
    for (const ReplaceData &rule : m_rules) {
        // An invalid pattern is skipped, so the text reaches the next rule unchanged.
        if (!rule.pattern.isValid())
            continue;
        QString out;
        qsizetype last = 0;
        auto matches = rule.pattern.globalMatch(current);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            out += QStringView(current).mid(last, match.capturedStart() - last);
            // A rule without a function deletes its matches.
            out += rule.replacement ? rule.replacement(match) : QString();
            last = match.capturedEnd();
        }
        out += QStringView(current).mid(last);
        // The next rule searches this result, so it can also match what this rule inserted.
        current = out;
    }
    return current;
}

const ReplaceMultiData &whiteToBlack()
{
    static const ReplaceMultiData rules(
        {ReplaceData{QRegularExpression(QStringLiteral("white")),
                     [](const QRegularExpressionMatch &) { return QStringLiteral("black"); }}});
    return rules;
}
