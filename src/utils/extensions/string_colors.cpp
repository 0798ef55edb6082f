/*
 * Builds ANSI pens as pairs of opening and closing sequences, and escapes text for star-separated
 * fields. Each pen is a function-local static built on first use, and the bold pens derive from
 * the plain ones. starFix and unStarFix share one set of caret escapes, so a change to one needs
 * the matching change in the other.
 */
#include "utils/extensions/string_colors.h"

namespace {

// 39 restores only the default foreground colour, so bold or a background set around the text
// survives it.
const QString kReset = QStringLiteral("\033[39m");
const QString kBold = QStringLiteral("\033[1m");
// 22 ends bold and leaves the colour alone.
const QString kBoldOff = QStringLiteral("\033[22m");

// A bold pen lays bold over the colour: the colour opens first and closes last.
StringColors::Pen bold(const StringColors::Pen &colour)
{
    return {colour.open + kBold, kBoldOff + colour.close};
}

} // namespace

#define CORVANE_PEN(name, expr)                                                                    \
    const StringColors::Pen &StringColors::name()                                                  \
    {                                                                                              \
        static const Pen pen = expr;                                                               \
        return pen;                                                                                \
    }

// The braced values stand in parentheses because their commas would otherwise split the macro
// argument.
CORVANE_PEN(yellowPen, (Pen{QStringLiteral("\033[33m"), kReset}))
CORVANE_PEN(yellowBoldPen, bold(yellowPen()))
CORVANE_PEN(greenPen, (Pen{QStringLiteral("\033[32m"), kReset}))
CORVANE_PEN(greenBoldPen, bold(greenPen()))
CORVANE_PEN(redPen, (Pen{QStringLiteral("\033[31m"), kReset}))
CORVANE_PEN(redBoldPen, bold(redPen()))
CORVANE_PEN(cyanPen, (Pen{QStringLiteral("\033[36m"), kReset}))
CORVANE_PEN(lightBluePen, (Pen{QStringLiteral("\033[38;2;0;255;255m"), kReset}))
CORVANE_PEN(deepOrangePen, (Pen{QStringLiteral("\033[38;2;255;87;34m"), kReset}))
CORVANE_PEN(pinkPen, (Pen{QStringLiteral("\033[38;5;176m"), kReset}))

#undef CORVANE_PEN

QString StringColors::starFix(const QString &text)
{
    // Ordinary text cannot collide with this marker, since a caret in the input is doubled: a
    // literal ^x is written ^^x.
    if (text == QLatin1String("null"))
        return QStringLiteral("^x");
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'^')
            out += QLatin1String("^^");
        else if (c == u'\n')
            out += QLatin1String("^n");
        else if (c == u'*')
            out += QLatin1String("^p");
        else
            out += c;
    }
    return out;
}

QString StringColors::unStarFix(const QString &field)
{
    // Only a whole field of ^x means null; inside longer text it is kept as it stands.
    if (field == QLatin1String("^x"))
        return QStringLiteral("null");
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c == u'^' && i + 1 < field.size()) {
            const QChar next = field.at(i + 1);
            // Taking pairs from the left keeps a doubled caret together: ^^n gives a caret and the
            // letter n, not a caret and a line break.
            if (next == u'^' || next == u'n' || next == u'p') {
                out += next == u'^' ? u'^' : next == u'n' ? u'\n' : u'*';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
