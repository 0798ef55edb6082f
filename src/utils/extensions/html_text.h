#pragma once

#include <QString>

#include <optional>

// Server texts that may carry markup, read two ways.
namespace HtmlText {

// The text content of an HTML fragment as a browser's document body holds it: tags and
// comments removed, character references decoded, white space (line feeds included) kept as
// it is. Event titles and memo bodies are read with it; a text without markup comes back
// unchanged apart from its references.
QString textContent(const QString &html);

// One character reference ("&amp;", "&#233;", "&#xE9;") decoded; none for one that is not
// known.
std::optional<QString> decodeReference(const QString &reference);

// Plain text of an HTML fragment, as the service sends project names ("Alpha &amp; Beta").
// The text of the fragment's body, trimmed: entities decoded, tags dropped and runs of white
// space read as one blank, as a browser shows it.
QString toPlainText(const QString &html);

// A chat text as HTML that keeps its lines: each line break ("\n", "\r\n" or "\r") outside a
// tag becomes "<br>", where a browser would read it as a blank. Line breaks inside a tag stay.
QString withLineBreaks(const QString &html);

} // namespace HtmlText
