#pragma once

#include <QString>

// Plain text of an HTML fragment, as the service sends project names ("Alpha &amp; Beta").
namespace HtmlText {

// The text of the fragment's body, trimmed: entities decoded, tags dropped and runs of white
// space read as one blank, as a browser shows it.
QString toPlainText(const QString &html);

} // namespace HtmlText
