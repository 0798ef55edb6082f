#pragma once

#include <QString>

#include <optional>

// The text content of an HTML fragment as a browser's document body holds it: tags and
// comments removed, character references decoded, white space (line feeds included) kept as
// it is. Server texts that may carry markup are read with it; a text without markup comes back
// unchanged apart from its references.
namespace HtmlText {

QString textContent(const QString &html);

// One character reference ("&amp;", "&#233;", "&#xE9;") decoded; none for one that is not
// known.
std::optional<QString> decodeReference(const QString &reference);

} // namespace HtmlText
