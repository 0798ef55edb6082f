#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTextObjectInterface>

class QTextDocument;
class QWidget;

// Draws the embedded objects of one kind in an editor's document: for the data of an object it
// answers a view, which the document draws in the object's place.
//
// The builder owns its views. Views are never shown: the document renders them into its own
// painting, so a builder says when one needs painting again (`changed`) or a new size
// (`resized`).
class RichTextEmbedBuilder : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The kind of object the builder draws: the key of the object's JSON map.
    virtual QString key() const = 0;
    // The view of the object whose data is `data` (the value under the key, as JSON text for
    // anything but a text value); null draws nothing.
    virtual QWidget *view(const QString &data) = 0;

Q_SIGNALS:
    void changed();
    void resized();
};

// The one handler of a document's custom objects (`RichTextDocument::customObjectType`): it
// reads each object's kind and data and draws it through the builder registered for that kind.
// An object of a kind without builder takes no room.
//
// Views are as wide as they ask, but never wider than the document's line; they are sized to
// the object's place before each drawing.
class RichTextEmbeds : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // The handler of `document`, made and registered on first use; it lives with the document.
    static RichTextEmbeds *of(QTextDocument *document);

    // Draws objects of `builder->key()` with `builder` (not owned; a builder that goes is
    // dropped). A later builder of the same key replaces the earlier.
    void addBuilder(RichTextEmbedBuilder *builder);
    RichTextEmbedBuilder *builder(const QString &key) const;

    // The view of the custom object of JSON text `json`; null when none draws it.
    QWidget *viewOf(const QString &json) const;

    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                    const QTextFormat &format) override;

    // The kind and the data of a custom object's JSON text ({"fileEmbed": "fid_1"} gives
    // "fileEmbed" and "fid_1"); an empty kind for text that is no JSON object of one member.
    static std::pair<QString, QString> kindAndData(const QString &json);

private:
    explicit RichTextEmbeds(QTextDocument *document);
    void repaint();
    void relayout();

    QTextDocument *m_document;
    QHash<QString, QPointer<RichTextEmbedBuilder>> m_builders;
};
