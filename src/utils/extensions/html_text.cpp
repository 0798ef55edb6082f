/*
 * Reads the text out of HTML and turns raw line breaks into line-break tags. `textContent` scans
 * the markup itself, keeps white space as it stands and decodes references through
 * `decodeReference`. `toPlainText` first tries `readDirectly`, which gives up at the first thing
 * it cannot settle by itself, and then has Qt build a document from the whole string. The only
 * shared state is a constant table of entities.
 */
#include "utils/extensions/html_text.h"

#include <QHash>
#include <QTextDocumentFragment>

#include <optional>

namespace {

// Keys stand without "&" and ";" and are case-sensitive. The no-break space keeps its own
// character, U+00A0, and does not become a plain blank.
const QHash<QString, QString> &commonHtmlEntities()
{
    static const QHash<QString, QString> entities{
        {QStringLiteral("amp"), QStringLiteral("&")},
        {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},
        {QStringLiteral("nbsp"), QString(QChar(0xA0))},
    };
    return entities;
}

// Elements whose content is no part of the body's text.
bool skipsContent(const QString &tagName)
{
    return tagName == QLatin1String("head") || tagName == QLatin1String("title") ||
           tagName == QLatin1String("style") || tagName == QLatin1String("script");
}

// Decides whether a "<" opens markup. One followed by a blank or a digit, as in "a < b", remains
// text.
bool isTagStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('/') || c == QLatin1Char('!') || c == QLatin1Char('?');
}

} // namespace

std::optional<QString> HtmlText::decodeReference(const QString &reference)
{
    // The size test turns away "&;", which has no name between its ends.
    if (!reference.startsWith(QLatin1Char('&')) || !reference.endsWith(QLatin1Char(';')) ||
        reference.size() < 3)
        return std::nullopt;
    const QString name = reference.mid(1, reference.size() - 2);
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        // "&#x26;" is read in base 16 and "&#38;" in base 10, both giving 38, the "&". A bare "#"
        // leaves no digits, so `ok` stays false.
        const uint code =
            name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'))
                ? name.mid(2).toUInt(&ok, 16)
                : name.mid(1).toUInt(&ok, 10);
        // A numeric reference that names no character still yields a result, so the caller
        // consumes it instead of showing its source. Zero, surrogates and numbers past the end of
        // Unicode are such cases.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return QString(QChar::ReplacementCharacter);
        const char32_t character = code;
        // A code above 0xFFFF becomes two QChars, which a conversion to a single QChar could not
        // hold.
        return QString::fromUcs4(&character, 1);
    }
    if (const auto found = commonHtmlEntities().constFind(name);
        found != commonHtmlEntities().cend())
        return *found;
    // The rarer named references: Qt's HTML reader knows them. Only letters and digits reach
    // it, so the fragment is the one reference and nothing else.
    for (const QChar c : name) {
        if (!c.isLetterOrNumber())
            return std::nullopt;
    }
    const QString decoded = QTextDocumentFragment::fromHtml(reference).toPlainText();
    // Empty or unchanged output is taken as an unknown name; `textContent` then keeps the
    // reference as typed.
    if (decoded.isEmpty() || decoded == reference)
        return std::nullopt;
    return decoded;
}

QString HtmlText::textContent(const QString &html)
{
    QString text;
    text.reserve(html.size());
    QString skipping; // the element whose content is being left out
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        const QChar c = html[i];
        if (c == QLatin1Char('<') && i + 1 < n && isTagStart(html[i + 1])) {
            // Must come before the general tag case, since a comment may contain ">" and would end
            // too early there. An unclosed comment swallows the rest of the input.
            if (html.mid(i, 4) == QLatin1String("<!--")) {
                const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
                i = end < 0 ? n : end + 3;
                continue;
            }
            const qsizetype end = html.indexOf(QLatin1Char('>'), i + 1);
            if (end < 0)
                break; // an unfinished tag holds no text
            const QString tag = html.mid(i + 1, end - i - 1).trimmed();
            const bool closing = tag.startsWith(QLatin1Char('/'));
            // Cuts the attributes and a closing slash off, in lower case, so "/STYLE" and "style
            // type=..." both give "style" and the comparison with `skipping` works.
            QString name = (closing ? tag.mid(1) : tag).section(QLatin1Char(' '), 0, 0).toLower();
            if (name.endsWith(QLatin1Char('/')))
                name.chop(1);
            // A self-closed element starts no skipping, as no closing tag would come to end it.
            // While one element is being skipped, other tags change nothing; only its own closing
            // tag ends it.
            if (skipping.isEmpty() && !closing && skipsContent(name) &&
                !tag.endsWith(QLatin1Char('/')))
                skipping = name;
            else if (closing && name == skipping)
                skipping.clear();
            i = end + 1;
            continue;
        }
        if (!skipping.isEmpty()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('&')) {
            const qsizetype end = html.indexOf(QLatin1Char(';'), i + 1);
            // The distance limit keeps a stray "&" from pairing with a far-off ";". It also covers
            // the case of no ";", where `end` is -1. For "&amp;" at 0, `end` is 4 and reading
            // resumes at 5.
            if (end > i && end - i <= 32) {
                if (const auto decoded = decodeReference(html.mid(i, end - i + 1))) {
                    text += *decoded;
                    i = end + 1;
                    continue;
                }
            }
        }
        // An "&" that starts no known reference also lands here and is kept as an ordinary
        // character.
        text += c;
        ++i;
    }
    return text;
}

namespace {

// The character of a reference at `at` ("&amp;", "&#38;", "&#x26;"), and the reference's
// length; none for a reference this reader leaves to the full HTML reading (named entities but
// the four of markup, white space and control characters, which HTML treats apart).
std::optional<std::pair<char32_t, qsizetype>> simpleReference(const QString &text, qsizetype at)
{
    const qsizetype end = text.indexOf(u';', at + 1);
    // Ten is enough for the longest code in plain form: in "&#x10FFFF;" the ";" is 9 places after
    // the "&".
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
    // The size test also guarantees that `body[1]` exists for the test of the base below.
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
    // The loop header has no step, because a reference moves `i` by its whole length and a
    // character by one.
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
            // A decoded character is never a blank, so in "A &amp; B" the blank after the
            // reference does not count as a second one in a row.
            lastWasBlank = false;
            continue;
        }
        if (c == u' ') {
            // HTML collapses runs of white space, so a second blank is left to the full reading,
            // as are tabs, line breaks and no-break spaces below.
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
    // Both ways trim the ends, so the result does not depend on which one was taken there.
    if (auto direct = readDirectly(html))
        return direct->trimmed();
    return QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
}

} // namespace HtmlText

// Copies the input and replaces the line breaks between tags. Breaks inside a tag are copied
// unchanged, since a tag inserted there would split the one around it.
QString HtmlText::withLineBreaks(const QString &html)
{
    QString out;
    out.reserve(html.size());
    bool inTag = false;
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (inTag) {
            inTag = c != u'>';
        } else if (c == u'<') {
            inTag = true;
        } else if (c == u'\r' || c == u'\n') {
            // "\r\n" is one line break.
            if (c == u'\r' && i + 1 < html.size() && html.at(i + 1) == u'\n')
                ++i;
            // "a\r\nb" gets one tag because the "\n" was stepped over above; "\n\n" gets two,
            // which keeps an empty line.
            out += QLatin1String("<br>");
            continue;
        }
        out += c;
    }
    return out;
}
