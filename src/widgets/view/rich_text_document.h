#pragma once

#include <QList>
#include <QString>
#include <QTextFormat>
#include <QVariantMap>

class QTextDocument;

// One insert of a rich-text document read as operations: a run of text (with the link it
// carries, if any) or one embedded object.
struct RichTextOp
{
    QString text;
    // An embedded object: "custom" maps to the JSON text of our own objects ({"fileEmbed":
    // "fid_1"}), "image" to a picture's name; an object the document cannot name is an empty
    // map. Empty for text.
    QVariantMap embed;
    bool isEmbed = false;
    QString link;

    friend bool operator==(const RichTextOp &, const RichTextOp &) = default;
};

// The operations of the editors' documents, written once for every editor of the client. A
// document is a `QTextDocument`; the client's own embedded objects ("custom" objects, such as
// the file blocks of the chat input) are object characters whose format has the type
// `customObjectType` and carries the object's JSON text in `customDataProperty`, so their
// handler draws them and reading the document back finds them.
//
// Positions count characters as the editor does: an object takes one position, and a line
// break between two paragraphs takes one.
class RichTextDocument
{
public:
    static constexpr int customObjectType = QTextFormat::UserObject + 1;
    static constexpr int customDataProperty = QTextFormat::UserProperty + 1;

    // The document's inserts in order: runs of text of the same link joined, each object on
    // its own, and the line break that ends the document last (as every paragraph, the last
    // one ends with "\n"). Line separators read as "\n". An object character that is no known
    // object (text pasted with one in it, say) is an embed of an empty map.
    static QList<RichTextOp> operations(const QTextDocument &document);

    // The characters that can be edited (without the document's final line break).
    static int length(const QTextDocument &document);
    // The character at `position`, a null character outside the document.
    static QChar charAt(const QTextDocument &document, int position);
    // The JSON text of the custom object at `position`, null when there is none.
    static QString customAt(const QTextDocument &document, int position);

    // Inserts `text` at `position` (kept within the document); line breaks start paragraphs.
    // With a `link`, the text is a link to that address.
    static void insertText(QTextDocument &document, int position, const QString &text,
                           const QString &link = {});
    // Inserts one custom object, `json` its JSON text, at `position`.
    static void insertCustom(QTextDocument &document, int position, const QString &json);
    // Makes the text from `start` to `end` a link to `link`, or plain text again for an empty
    // `link`; objects keep their own format.
    static void setLink(QTextDocument &document, int start, int end, const QString &link);
    // The link of the character at `position`, empty when it carries none.
    static QString linkAt(const QTextDocument &document, int position);
    // Removes the characters from `start` to `end`.
    static void remove(QTextDocument &document, int start, int end);

    // The JSON text of a custom object's format, null for any other format.
    static QString customOf(const QTextFormat &format);
    // The format of a custom object of JSON text `json`.
    static QTextCharFormat customFormat(const QString &json);
};
