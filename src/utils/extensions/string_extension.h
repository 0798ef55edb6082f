#pragma once

#include <QList>
#include <QString>

#include <optional>

// Small conversions of text.
namespace StringExtension {

// The text split at ",", each piece trimmed; pieces that do not read as an integer are skipped.
QList<qint64> toIntList(const QString &text);

// HTML element-content escaping: "&", "<" and ">" only.
QString htmlEscaped(const QString &text);

// Every "\xHH" (two hexadecimal digits) replaced by the character of that code.
QString fixHex(const QString &text);

// `text` as a URI component (a query value): everything but the letters, the digits and
// - _ . ! ~ * ' ( ) written as %XX of its UTF-8 bytes, a blank as %20. The one encoding of
// values placed into addresses by hand.
QString encodeUriComponent(const QString &text);

// The first character upper-cased.
QString capitalize(const QString &text);

// The integer the text reads as: white space around it ignored, an optional sign, decimal
// digits or "0x" and hexadecimal digits, within the signed 64-bit range.
std::optional<qint64> asInt(const QString &text);

// The first `limit` characters of `text`, one fewer rather than half of a surrogate pair.
QString leftWhole(const QString &text, qsizetype limit);

// `text` when it has at most `limit` characters; else its `leftWhole` followed by "… (<its
// length, grouped> characters)". A view of a value of any size lays out a text of bounded length
// that still says how much there is.
QString excerpt(const QString &text, qsizetype limit);

// Where `after` differs from `before`: the characters they start with alike, and the characters
// they end with alike after those. The rest of `before` was replaced by the rest of `after`.
struct TextDifference
{
    qsizetype sameStart = 0;
    qsizetype sameEnd = 0;
};
// Compared a block at a time: a key typed in a text of a megabyte compares it all, which a
// character at a time makes a pause a person feels.
TextDifference differenceBetween(QStringView before, QStringView after);

} // namespace StringExtension
