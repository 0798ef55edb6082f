#include "utils/extensions/html_text.h"

#include <QTextDocumentFragment>

namespace {

// Text without markup, entities or white space other than single blanks reads as itself:
// most names are like that, and they skip building a document.
bool readsAsItself(const QString &text)
{
    bool lastWasBlank = false;
    for (const QChar c : text) {
        if (c == u'<' || c == u'&')
            return false;
        if (c == u' ') {
            if (lastWasBlank)
                return false;
            lastWasBlank = true;
            continue;
        }
        if (c.isSpace())
            return false;
        lastWasBlank = false;
    }
    return true;
}

} // namespace

namespace HtmlText {

QString toPlainText(const QString &html)
{
    if (readsAsItself(html))
        return html.trimmed();
    return QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
}

} // namespace HtmlText
