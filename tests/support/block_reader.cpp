/*
 * Parses the block notation by recursive descent into Json values. Reader holds one token of
 * lookahead: advance() cuts the next token from the text, and value() takes it and chooses the
 * parse, calling itself for the members of lists and objects. The public reading functions make a
 * fresh Reader per text and differ in how many values they accept and whether they fold a flat
 * key/value list into an object. A fault ends the read with BlockReadError; those found by Reader
 * carry the offset and the whole text.
 */
#include "block_reader.h"

#include "utils/extensions/json_reader.h"

#include <QRegularExpression>

#include <charconv>
#include <cstdint>

namespace BlockReader {

namespace {

const char *const wordKey = "#word!";

enum class TokenKind { Open, Close, HashOpen, String, Word, End };

// A default token is End, which advance() relies on when the text runs out. The position is an
// offset into the text, kept for error messages.
struct Token
{
    TokenKind kind = TokenKind::End;
    QString text;
    qsizetype position = 0;
};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// '#' and ':' do not end a word, so "name:" comes out as one token, colon included.
bool endsWord(QChar c)
{
    return isBlank(c) || c == u'[' || c == u']' || c == u'"';
}

class Reader
{
public:
    // Reads the first token at once, so constructing a Reader can already throw, for instance on a
    // string that is not closed.
    explicit Reader(const QString &text) : m_text(text) { advance(); }

    bool atEnd() const { return m_token.kind == TokenKind::End; }

    Json value()
    {
        const Token token = take();
        switch (token.kind) {
        case TokenKind::String:
            return toStd(token.text);
        case TokenKind::Open:
            return listUntilClose();
        case TokenKind::HashOpen:
            return construct(token);
        case TokenKind::Word:
            return wordValue(token);
        case TokenKind::Close:
            fail(token.position, "unexpected ]");
        case TokenKind::End:
            fail(token.position, "value expected, text ended");
        }
        fail(token.position, "unknown token");
    }

    [[noreturn]] void fail(qsizetype position, const std::string &what) const
    {
        throw BlockReadError("block notation at " + std::to_string(position) + ": " + what +
                             " in <" + toStd(m_text) + ">");
    }

    qsizetype position() const { return m_token.position; }

private:
    Token take()
    {
        Token token = m_token;
        advance();
        return token;
    }

    void expect(TokenKind kind, const char *what)
    {
        if (m_token.kind != kind)
            fail(m_token.position, std::string(what) + " expected");
        advance();
    }

    // A list or a map inside the one being read. The reader recurses once per level: a value
    // nested deeper than the client reads any JSON is refused before it exhausts the stack
    // (the stand-in reads what any client sends it).
    void enter()
    {
        // Exactly jsonMaxDepth levels pass and the next one is refused. The count goes down again
        // where a list or object closes, so it measures nesting and not the number of lists read.
        if (++m_depth > jsonMaxDepth)
            fail(m_token.position, "nested deeper than " + std::to_string(jsonMaxDepth));
    }

    Json listUntilClose()
    {
        enter();
        Json list = Json::array();
        while (m_token.kind != TokenKind::Close) {
            if (m_token.kind == TokenKind::End)
                fail(m_token.position, "] missing");
            list.push_back(value());
        }
        advance();
        --m_depth;
        return list;
    }

    // After "#[" comes a word that chooses the value, then a ] that closes the construct. For
    // "#[object! [ a: 1 ]]" the loop stops at the first ], which ends the map, and the last
    // expect() takes the second.
    Json construct(const Token &open)
    {
        if (m_token.kind != TokenKind::Word)
            fail(m_token.position, "word expected after #[");
        const QString name = take().text;
        Json result;
        if (name == u"true") {
            result = true;
        } else if (name == u"false") {
            result = false;
        } else if (name == u"none") {
            result = nullptr;
        } else if (name == u"object!") {
            enter();
            expect(TokenKind::Open, "[");
            result = Json::object();
            while (m_token.kind != TokenKind::Close) {
                // The key must be a word with at least one character before its colon: "a:" gives
                // "a", a lone ":" is refused.
                if (m_token.kind != TokenKind::Word || !m_token.text.endsWith(u':') ||
                    m_token.text.size() < 2)
                    fail(m_token.position, "key: expected in object");
                const std::string key = toStd(take().text.chopped(1));
                if (result.contains(key))
                    fail(m_token.position, "key " + key + " twice in object");
                result[key] = value();
            }
            advance();
            --m_depth;
        } else {
            fail(open.position, "unknown construct #[" + toStd(name));
        }
        expect(TokenKind::Close, "] closing #[");
        return result;
    }

    Json wordValue(const Token &token)
    {
        static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
        static const QRegularExpression decimal(
            QStringLiteral("^-?[0-9]+(\\.[0-9]*)?([eE][-+]?[0-9]+)?$"));
        const QString &text = token.text;
        // Signed is tried first and unsigned covers the rest up to 64 bits: 9223372036854775808
        // misses the signed range by one and comes back unsigned. A number below the signed range
        // fails both, as from_chars takes no minus for an unsigned type.
        if (integer.match(text).hasMatch()) {
            const std::string digits = toStd(text);
            const char *first = digits.data();
            const char *last = first + digits.size();
            std::int64_t signedValue = 0;
            if (std::from_chars(first, last, signedValue).ec == std::errc())
                return signedValue;
            std::uint64_t unsignedValue = 0;
            if (std::from_chars(first, last, unsignedValue).ec == std::errc())
                return unsignedValue;
            fail(token.position, "integer out of range");
        }
        // "2.0" and "1e3" arrive here and stay floats, though their values are whole. A text such
        // as "12abc" matches neither pattern and ends up as a bare word.
        if (decimal.match(text).hasMatch()) {
            bool ok = false;
            const double number = text.toDouble(&ok);
            if (!ok)
                fail(token.position, "bad number " + toStd(text));
            return number;
        }
        if (text.endsWith(u':'))
            fail(token.position, "key " + toStd(text) + " outside an object");
        if (text.startsWith(u'#'))
            fail(token.position, "unknown construct " + toStd(text));
        return word(text);
    }

    void advance()
    {
        while (m_pos < m_text.size() && isBlank(m_text[m_pos]))
            ++m_pos;
        m_token = Token{};
        m_token.position = m_pos;
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text[m_pos];
        if (c == u'[') {
            m_token.kind = TokenKind::Open;
            ++m_pos;
        } else if (c == u']') {
            m_token.kind = TokenKind::Close;
            ++m_pos;
        } else if (c == u'#' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'[') {
            m_token.kind = TokenKind::HashOpen;
            m_pos += 2;
        } else if (c == u'"') {
            m_token.kind = TokenKind::String;
            m_token.text = string();
        } else {
            // A '#' without a following [ also lands here, and wordValue() refuses it as a value.
            // The first character cannot be a word end at this point, so the token is never empty
            // and the reader moves on.
            m_token.kind = TokenKind::Word;
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && !endsWord(m_text[m_pos]))
                ++m_pos;
            m_token.text = m_text.mid(start, m_pos - start);
        }
    }

    QString string()
    {
        // Keeps the place of the opening quote, so that an unclosed string is reported where it
        // began.
        const qsizetype start = m_pos++;
        QString out;
        while (true) {
            if (m_pos >= m_text.size())
                fail(start, "string not closed");
            const QChar c = m_text[m_pos++];
            if (c == u'"')
                return out;
            if (c == u'\r' || c == u'\n' || c == QChar(0))
                fail(m_pos - 1, "raw line break or NUL inside a string");
            if (c != u'^') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size())
                fail(m_pos - 1, "caret at the end");
            const QChar escaped = m_text[m_pos++];
            switch (escaped.unicode()) {
            case u'^':
                out += u'^';
                break;
            case u'"':
                out += u'"';
                break;
            case u'M':
                out += u'\r';
                break;
            case u'/':
                out += u'\n';
                break;
            case u'@':
                out += QChar(0);
                break;
            default:
                // Both the caret and the character after it are consumed by now, so two back is
                // the caret.
                fail(m_pos - 2, "unknown escape ^" + toStd(QString(escaped)));
            }
        }
    }

    QString m_text;
    qsizetype m_pos = 0;
    Token m_token;
    int m_depth = 0;
};

} // namespace

Json read(const QString &text)
{
    Reader reader(text);
    Json result = reader.value();
    // Without this, "1 2" would read as 1 and the rest would be lost unnoticed.
    if (!reader.atEnd())
        reader.fail(reader.position(), "text after the value");
    return result;
}

// Empty or blank text gives an empty array. A stray ] is refused by value().
Json readArgs(const QString &text)
{
    Reader reader(text);
    Json list = Json::array();
    while (!reader.atEnd())
        list.push_back(reader.value());
    return list;
}

Json pairsToObject(const Json &list)
{
    if (!list.is_array() || list.size() % 2 != 0)
        throw BlockReadError("key/value list expected, got " + list.dump());
    Json object = Json::object();
    // ["a", 1, "b", 2] becomes {"a": 1, "b": 2}. Of two equal keys the later value wins. A bare
    // word as key is an object, not a string, and is refused.
    for (std::size_t i = 0; i < list.size(); i += 2) {
        if (!list[i].is_string())
            throw BlockReadError("key expected at " + std::to_string(i) + " of " + list.dump());
        object[list[i].get<std::string>()] = list[i + 1];
    }
    return object;
}

Json readArgsObject(const QString &text)
{
    return pairsToObject(readArgs(text));
}

Json word(const QString &name)
{
    return Json{{wordKey, toStd(name)}};
}

bool isWord(const Json &value)
{
    return value.is_object() && value.size() == 1 && value.contains(wordKey) &&
           value[wordKey].is_string();
}

bool sameValue(const Json &a, const Json &b)
{
    // Integers and floats part here: 2 against 2.0 gives false. Signed and unsigned integers still
    // compare by value further down.
    if (a.is_number_float() != b.is_number_float())
        return false;
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameValue(a[i], b[i]))
                return false;
        }
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size())
            return false;
        // Members are compared in step, so two objects holding the same members in another stored
        // order are not the same.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key() || !sameValue(ia.value(), ib.value()))
                return false;
        }
        return true;
    }
    return a == b;
}

} // namespace BlockReader
