#pragma once

#include <QRegularExpression>
#include <QString>
#include <QUrl>

// Finds web addresses inside plain text (event summaries, descriptions, locations) and turns
// what it finds into addresses that open safely.
namespace UrlFinder {

// From a word boundary: an optional "ftp://", "http://", "https://" or "www.", two or more
// host characters, a full stop, two or more host characters, then every following character
// up to a blank (so punctuation right after an address stays with it). Host characters are
// ASCII letters and digits, the hyphen and everything from U+00A1 to U+FFFF.
const QRegularExpression &rxFindUrls();

// Whether a found text names its scheme: it begins with "http" or "ftp".
bool beginsWithScheme(const QString &found);

// The address of a found text: unchanged when it begins with "http" or "ftp" and holds "://";
// otherwise "https://" in front of it, so that no text can name a local file or program.
QString withScheme(const QString &found);

// The map service's search for a place: "https://maps.google.com/?q=" and the text,
// percent-encoded.
QUrl mapSearchUrl(const QString &text);

} // namespace UrlFinder
