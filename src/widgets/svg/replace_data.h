#pragma once

#include <QRegularExpression>
#include <QString>

#include <functional>

// One rewriting rule for SVG text: every match of `pattern` becomes what `replacement` answers
// for that match.
struct ReplaceData
{
    QRegularExpression pattern;
    std::function<QString(const QRegularExpressionMatch &)> replacement;
};
