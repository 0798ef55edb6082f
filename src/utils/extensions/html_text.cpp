#include "utils/extensions/html_text.h"

#include <QTextDocumentFragment>

#include <optional>

namespace {

// The character of a reference at `at` ("&amp;", "&#38;", "&#x26;"), and the reference's
// length; none for a reference this reader leaves to the full HTML reading (named entities but
// the four of markup, white space and control characters, which HTML treats apart).
std::optional<std::pair<char32_t, qsizetype>> simpleReference(const QString &text, qsizetype at)
{
    const qsizetype end = text.indexOf(u';', at + 1);
    if (end < 0 || end - at > 10)
        return std::nullopt;
    const QStringView body = QStringView(text).mid(at + 1, end - at - 1);
    const qsizetype length = end - at + 1;
    if (body == u"amp")
        return std::pair{U'&', length};
    if (body == u"lt")
        return std::pair{U'<', length};
    if (body == u"gt")
        return std::pair{U'>', length};
    if (body == u"quot")
        return std::pair{U'"', length};
    if (body.size() < 2 || body[0] != u'#')
        return std::nullopt;
    bool ok = false;
    const uint code = body[1] == u'x' || body[1] == u'X' ? body.mid(2).toUInt(&ok, 16)
                                                         : body.mid(1).toUInt(&ok, 10);
    if (!ok || code < 0x21 || code > 0x10FFFF || (code >= 0x7F && code <= 0xA0) ||
        (code >= 0xD800 && code <= 0xDFFF) || QChar::isSpace(code))
        return std::nullopt;
    return std::pair{char32_t(code), length};
}

// The plain text of a name without markup and with only simple references and single blanks,
// without building a document (most names are like that); none otherwise.
std::optional<QString> readDirectly(const QString &html)
{
    QString out;
    out.reserve(html.size());
    bool lastWasBlank = false;
    for (qsizetype i = 0; i < html.size();) {
        const QChar c = html[i];
        if (c == u'<')
            return std::nullopt;
        if (c == u'&') {
            const auto reference = simpleReference(html, i);
            if (!reference)
                return std::nullopt;
            const char32_t code = reference->first;
            out += QStringView(QString::fromUcs4(&code, 1));
            i += reference->second;
            lastWasBlank = false;
            continue;
        }
        if (c == u' ') {
            if (lastWasBlank)
                return std::nullopt;
            lastWasBlank = true;
        } else if (c.isSpace()) {
            return std::nullopt;
        } else {
            lastWasBlank = false;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

namespace HtmlText {

QString toPlainText(const QString &html)
{
    if (auto direct = readDirectly(html))
        return direct->trimmed();
    return QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
}

} // namespace HtmlText
