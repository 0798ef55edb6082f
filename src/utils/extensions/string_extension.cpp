/*
 * Converts, escapes, parses and shortens text, and finds the changed middle between two texts.
 * toIntList reads its pieces through asInt, and excerpt cuts through leftWhole and groups the
 * length through NumEx. Lengths and positions count UTF-16 units; cutting and capitalising keep
 * surrogate pairs whole, while differenceBetween compares single units and may end inside a pair.
 */
#include "utils/extensions/string_extension.h"

#include "utils/extensions/num_ex.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace StringExtension {

QList<qint64> toIntList(const QString &text)
{
    QList<qint64> numbers;
    // Empty pieces fail in asInt and vanish, so "1, x,,0x10" gives 1 and 16, and positions in the
    // result need not match those in the text.
    for (const QStringView piece : QStringView(text).split(u',')) {
        if (const auto number = asInt(piece.toString()))
            numbers.append(*number);
    }
    return numbers;
}

QString htmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // A single pass over the input, so the ampersand of an entity just written is not escaped
    // again.
    for (const QChar c : text) {
        if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'>')
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

QString fixHex(const QString &text)
{
    static const QRegularExpression rxHex(QStringLiteral("\\\\x([0-9a-fA-F][0-9a-fA-F])"));
    if (!text.contains(QLatin1String("\\x")))
        return text;
    QString out;
    out.reserve(text.size());
    // The end of the previous match; the text from there to the next match is copied unchanged.
    qsizetype last = 0;
    auto matches = rxHex.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        // Two digits give 0 to 255, so each escape becomes one character of that code: \x41
        // becomes A. Escaped UTF-8 bytes are not joined into one character.
        out += QChar(match.capturedView(1).toUShort(nullptr, 16));
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

QString encodeUriComponent(const QString &text)
{
    // Percent-encoded output is plain ASCII, so reading it as Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!~*'()"));
}

QString capitalize(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Keep a character outside the basic plane (two UTF-16 units) together.
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    // Upper-casing may lengthen the text: a leading ß becomes SS.
    return text.left(first).toUpper() + text.mid(first);
}

std::optional<qint64> asInt(const QString &text)
{
    const QString trimmed = text.trimmed();
    QStringView digits(trimmed);
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-')) {
        negative = digits.front() == u'-';
        digits = digits.mid(1);
    }
    int base = 10;
    // A digit must follow the prefix, so a bare "0x" stays decimal and fails at the x.
    if (digits.size() > 2 && digits.at(0) == u'0' &&
        (digits.at(1) == u'x' || digits.at(1) == u'X')) {
        base = 16;
        digits = digits.mid(2);
    }
    if (digits.isEmpty())
        return std::nullopt;

    // The magnitude is gathered unsigned so that the most negative value still fits.
    std::uint64_t magnitude = 0;
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    for (const QChar c : digits) {
        int digit;
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (base == 16 && u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else if (base == 16 && u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else
            return std::nullopt;
        // Tested before multiplying, because an unsigned overflow would wrap silently and pass the
        // range checks below.
        if (magnitude > (max - digit) / base)
            return std::nullopt;
        magnitude = magnitude * base + digit;
    }
    constexpr auto limit = static_cast<std::uint64_t>(std::numeric_limits<qint64>::max());
    if (negative) {
        // The negative side reaches one further, to 2^63. That magnitude does not fit a qint64, so
        // the minimum is returned directly instead of by negation.
        if (magnitude > limit + 1)
            return std::nullopt;
        return magnitude == limit + 1 ? std::numeric_limits<qint64>::min()
                                      : -static_cast<qint64>(magnitude);
    }
    if (magnitude > limit)
        return std::nullopt;
    return static_cast<qint64>(magnitude);
}

QString leftWhole(const QString &text, qsizetype limit)
{
    qsizetype end = std::clamp<qsizetype>(limit, 0, text.size());
    // A high surrogate just before the cut would lose its partner, so the cut moves back by one.
    if (end > 0 && end < text.size() && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

QString excerpt(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    return leftWhole(text, limit) + QStringLiteral("\u2026 (") + NumEx::i(double(text.size())) +
           QStringLiteral(" characters)");
}

TextDifference differenceBetween(QStringView before, QStringView after)
{
    constexpr qsizetype block = 1024;
    const qsizetype shorter = std::min(before.size(), after.size());
    const QChar *was = before.data();
    const QChar *is = after.data();
    qsizetype start = 0;
    // Whole equal blocks are skipped first; the loop after this finds the exact place in the block
    // that differs or is too short.
    while (start + block <= shorter &&
           std::memcmp(was + start, is + start, block * sizeof(QChar)) == 0)
        start += block;
    while (start < shorter && was[start] == is[start])
        ++start;
    const QChar *wasEnd = was + before.size();
    const QChar *isEnd = is + after.size();
    // The end may use only what the start left over, so the two parts never overlap in the shorter
    // text: "aa" and "aaa" give a start of 2 and an end of 0, one letter added at the end.
    qsizetype end = 0;
    while (end + block <= shorter - start &&
           std::memcmp(wasEnd - end - block, isEnd - end - block, block * sizeof(QChar)) == 0)
        end += block;
    while (end < shorter - start && wasEnd[-1 - end] == isEnd[-1 - end])
        ++end;
    return {start, end};
}

} // namespace StringExtension
