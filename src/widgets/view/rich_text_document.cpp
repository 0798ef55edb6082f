/*
 * Reads a QTextDocument out as a list of text and embed operations, and edits it by character
 * position. An embedded object takes up one object replacement character, and what it is lives in
 * that character's format: `customFormat` writes it and `customOf` recognises it. Positions stop
 * at `length`, which leaves out the paragraph end that closes every document. The edit methods
 * clamp the positions they are given, while the methods that read at a position return an empty
 * value outside the range.
 */
#include "widgets/view/rich_text_document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include <algorithm>

namespace {

void appendRichText(QList<RichTextOp> &ops, const QString &text, const QString &link)
{
    if (text.isEmpty())
        return;
    // Text joins the last operation when the link is the same, so fragments that differ only in
    // other formatting, say a bold word, become one. An embed always ends the run.
    if (!ops.isEmpty() && !ops.last().isEmbed && ops.last().link == link) {
        ops.last().text += text;
        return;
    }
    RichTextOp op;
    op.text = text;
    op.link = link;
    ops.append(op);
}

RichTextOp richTextEmbedOf(const QTextCharFormat &format)
{
    RichTextOp op;
    op.isEmbed = true;
    // An object that is neither custom nor an image still gives an embed operation, with nothing
    // in it.
    const QString custom = RichTextDocument::customOf(format);
    if (!custom.isNull())
        op.embed.insert(QStringLiteral("custom"), custom);
    else if (format.isImageFormat())
        op.embed.insert(QStringLiteral("image"), format.toImageFormat().name());
    return op;
}

QString richTextLinkOf(const QTextCharFormat &format)
{
    return format.isAnchor() ? format.anchorHref() : QString();
}

} // namespace

QList<RichTextOp> RichTextDocument::operations(const QTextDocument &document)
{
    QList<RichTextOp> ops;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QString link = richTextLinkOf(format);
            QString run;
            // Walked by character because neighbouring objects of equal format can share a
            // fragment, and each needs its own operation. Without links, a block of "a", an object
            // and "b" gives three: "a", the embed, "b\n".
            for (const QChar c : fragment.text()) {
                if (c == QChar::ObjectReplacementCharacter) {
                    appendRichText(ops, run, link);
                    run.clear();
                    ops.append(richTextEmbedOf(format));
                } else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
                    run += QLatin1Char('\n');
                } else {
                    run += c;
                }
            }
            appendRichText(ops, run, link);
        }
        // The last block gets its newline too, so an empty document yields a single "\n". The
        // newline has no link, so after linked text it starts an operation of its own.
        appendRichText(ops, QStringLiteral("\n"), {});
    }
    return ops;
}

int RichTextDocument::length(const QTextDocument &document)
{
    // The character count includes the final paragraph end: "ab" counts 3 and has length 2.
    return std::max(0, document.characterCount() - 1);
}

QChar RichTextDocument::charAt(const QTextDocument &document, int position)
{
    if (position < 0 || position >= length(document))
        return {};
    const QChar c = document.characterAt(position);
    return c == QChar::ParagraphSeparator ? QChar(QLatin1Char('\n')) : c;
}

QString RichTextDocument::customAt(const QTextDocument &document, int position)
{
    if (charAt(document, position) != QChar::ObjectReplacementCharacter)
        return {};
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    // A cursor reports the format of the character before it, hence one past the position asked
    // for.
    cursor.setPosition(position + 1);
    return customOf(cursor.charFormat());
}

void RichTextDocument::insertText(QTextDocument &document, int position, const QString &text,
                                  const QString &link)
{
    QTextCursor cursor(&document);
    cursor.setPosition(std::clamp(position, 0, length(document)));
    QTextCharFormat format;
    if (!link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(link);
        format.setFontUnderline(true);
    }
    // Objects are never copied: the format is taken fresh, not from the character before.
    QString plain = text;
    plain.remove(QChar::ObjectReplacementCharacter);
    cursor.insertText(plain, format);
}

void RichTextDocument::insertCustom(QTextDocument &document, int position, const QString &json)
{
    QTextCursor cursor(&document);
    cursor.setPosition(std::clamp(position, 0, length(document)));
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), customFormat(json));
}

void RichTextDocument::setLink(QTextDocument &document, int start, int end, const QString &link)
{
    const int last = length(document);
    start = std::clamp(start, 0, last);
    end = std::clamp(end, start, last);
    // Character by character, so that objects inside the range keep their format.
    QTextCursor cursor(&document);
    // The edit block makes the whole range a single undo step.
    cursor.beginEditBlock();
    for (int at = start; at < end; ++at) {
        if (!customAt(document, at).isNull())
            continue;
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        // Starting from the character's present format keeps its other formatting, such as weight
        // and colour.
        QTextCharFormat format = cursor.charFormat();
        format.setAnchor(!link.isEmpty());
        format.setAnchorHref(link);
        format.setFontUnderline(!link.isEmpty());
        cursor.setCharFormat(format);
    }
    cursor.endEditBlock();
}

QString RichTextDocument::linkAt(const QTextDocument &document, int position)
{
    if (position < 0 || position >= length(document))
        return {};
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    cursor.setPosition(position + 1);
    return richTextLinkOf(cursor.charFormat());
}

void RichTextDocument::remove(QTextDocument &document, int start, int end)
{
    const int last = length(document);
    start = std::clamp(start, 0, last);
    // Unlike in `setLink`, the end is not held to the start, so a reversed range works: 7 and 3
    // remove characters 3 to 6.
    end = std::clamp(end, 0, last);
    if (start == end)
        return;
    QTextCursor cursor(&document);
    cursor.setPosition(std::min(start, end));
    cursor.setPosition(std::max(start, end), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

QString RichTextDocument::customOf(const QTextFormat &format)
{
    if (format.objectType() != customObjectType)
        return {};
    const QString json = format.stringProperty(customDataProperty);
    // Callers tell a custom object by a non-null result, so one without stored data must not
    // return a null string.
    return json.isNull() ? QStringLiteral("") : json;
}

QTextCharFormat RichTextDocument::customFormat(const QString &json)
{
    QTextCharFormat format;
    format.setObjectType(customObjectType);
    format.setProperty(customDataProperty, json);
    // The object sits centred on the line's text, not on its baseline.
    format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    return format;
}
