/*
 * Lets a text document lay out and paint its embedded objects as widgets. The layout asks
 * intrinsicSize for an object's room and drawObject for its picture; both read the JSON text from
 * the format, split it into kind and data, and ask the builder stored under that kind for a view.
 * Signals travel the other way: a builder's changed picture asks the layout for a repaint, and a
 * changed size marks the contents dirty.
 */
#include "widgets/view/rich_text_embeds.h"

#include "widgets/view/rich_text_document.h"

#include <QAbstractTextDocumentLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTextDocument>
#include <QWidget>

#include <cmath>

namespace {

constexpr const char *richTextEmbedsProperty = "_corvane_rich_text_embeds";

// The width a line of the document offers, none while the document is not laid out to a width.
double richTextLineWidth(const QTextDocument *document)
{
    const double width = document->textWidth();
    // A document without a set text width reports -1, and the negative answer tells intrinsicSize
    // to apply no limit; 0 is a real width.
    if (width <= 0)
        return -1;
    // A text width of 300 with a margin of 4 leaves 292. Less than both margins gives 0, since a
    // negative result would read as no limit.
    return std::max(0.0, width - 2 * document->documentMargin());
}

} // namespace

RichTextEmbeds::RichTextEmbeds(QTextDocument *document) : QObject(document), m_document(document)
{
    document->documentLayout()->registerHandler(RichTextDocument::customObjectType, this);
}

RichTextEmbeds *RichTextEmbeds::of(QTextDocument *document)
{
    // The handler is found again through a dynamic property of the document, so later calls do not
    // register a second one over it.
    if (auto *existing = document->property(richTextEmbedsProperty).value<RichTextEmbeds *>())
        return existing;
    auto *embeds = new RichTextEmbeds(document);
    document->setProperty(richTextEmbedsProperty, QVariant::fromValue(embeds));
    return embeds;
}

void RichTextEmbeds::addBuilder(RichTextEmbedBuilder *builder)
{
    if (!builder)
        return;
    // A replaced builder must stop causing repaints. When the same builder is added again its
    // connections stay, and the unique connections below keep them from doubling.
    if (auto old = m_builders.value(builder->key()); old && old != builder)
        disconnect(old, nullptr, this, nullptr);
    m_builders.insert(builder->key(), builder);
    connect(builder, &RichTextEmbedBuilder::changed, this, &RichTextEmbeds::repaint,
            Qt::UniqueConnection);
    connect(builder, &RichTextEmbedBuilder::resized, this, &RichTextEmbeds::relayout,
            Qt::UniqueConnection);
    // Objects already in the document may have been laid out with no room for want of this
    // builder.
    relayout();
}

RichTextEmbedBuilder *RichTextEmbeds::builder(const QString &key) const
{
    return m_builders.value(key).data();
}

std::pair<QString, QString> RichTextEmbeds::kindAndData(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !parsed.isObject() ||
        parsed.object().size() != 1)
        return {};
    // The object is held while its member is read: an iterator into the temporary that
    // object() answers would point into storage freed at the end of the statement.
    const QJsonObject object = parsed.object();
    const auto entry = object.constBegin();
    const QJsonValue value = entry.value();
    // Stays empty for a JSON null, so {"a": null} gives the kind "a" with no data.
    QString data;
    if (value.isString())
        data = value.toString();
    else if (value.isObject())
        data = QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    else if (value.isArray())
        data = QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    else if (value.isDouble())
        data = QString::number(value.toDouble());
    else if (value.isBool())
        data = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {entry.key(), data};
}

QWidget *RichTextEmbeds::viewOf(const QString &json) const
{
    const auto [kind, data] = kindAndData(json);
    RichTextEmbedBuilder *drawer = kind.isEmpty() ? nullptr : builder(kind);
    return drawer ? drawer->view(data) : nullptr;
}

QSizeF RichTextEmbeds::intrinsicSize(QTextDocument *document, int, const QTextFormat &format)
{
    QWidget *view = viewOf(RichTextDocument::customOf(format));
    if (!view)
        return {0, 0};
    QSizeF size = view->sizeHint();
    // With a hint of 200, a minimum of 240 and a line of 180, the width becomes 240 and then 180:
    // the line wins over the view's minimum.
    size.setWidth(std::max<double>(size.width(), view->minimumSizeHint().width()));
    const double line = richTextLineWidth(document);
    if (line >= 0)
        size.setWidth(std::min(size.width(), line));
    return size;
}

void RichTextEmbeds::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                                const QTextFormat &format)
{
    QWidget *view = viewOf(RichTextDocument::customOf(format));
    if (!view || rect.isEmpty())
        return;
    // Rounding down keeps the view inside its place: 120.7 by 40.2 becomes 120 by 40.
    const QSize size(int(std::floor(rect.width())), int(std::floor(rect.height())));
    if (view->size() != size)
        view->resize(size);
    painter->save();
    view->render(painter, rect.topLeft().toPoint(), QRegion(), QWidget::DrawChildren);
    painter->restore();
}

void RichTextEmbeds::repaint()
{
    // Without a rectangle the signal covers the whole document, as no positions of objects are
    // kept here.
    Q_EMIT m_document->documentLayout()->update();
}

void RichTextEmbeds::relayout()
{
    // Every object takes its new size at the next layout of the document.
    m_document->markContentsDirty(0, m_document->characterCount());
}
