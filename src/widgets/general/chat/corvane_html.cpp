#include "widgets/general/chat/corvane_html.h"

#include "framework/detached.h"
#include "utils/corvane/persona.h"
#include "utils/platform/network_image_loader.h"
#include "utils/platform/outside_fetch.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/openers/persona_dialog_opener.h"
#include "widgets/general/links/corvane_url.h"
#include "widgets/view/media_query.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>

#include <cmath>

// The document asks its owner for pictures: only the owner knows which may be fetched.
class CorvaneHtmlDocument : public QTextDocument
{
public:
    explicit CorvaneHtmlDocument(CorvaneHtml *owner) : QTextDocument(owner), m_owner(owner) {}

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        return m_owner->loadResource(type, name);
    }

private:
    CorvaneHtml *m_owner;
};

CorvaneHtml::CorvaneHtml(const QString &content, QWidget *view)
    : QObject(view), m_view(view), m_document(new CorvaneHtmlDocument(this)), m_content(content)
{
    m_document->setDocumentMargin(0);
    m_document->setUndoRedoEnabled(false);
    restyle();
}

CorvaneHtml::~CorvaneHtml()
{
    m_lifeline.end();
}

const QRegularExpression &CorvaneHtml::rHrefAvatar()
{
    static const QRegularExpression rx(QStringLiteral("^avatar\\:.*id=([0-9]*)"));
    return rx;
}

void CorvaneHtml::openLink(const QString &href)
{
    const auto avatar = rHrefAvatar().match(href);
    if (avatar.hasMatch()) {
        const QString id = avatar.captured(1);
        const auto opener = PersonaDialogOpener::instance();
        if (!id.isEmpty() && opener && m_view)
            opener->open(m_view, Persona::shared(Json(toStd(id))));
        return;
    }
    if (m_view)
        detached(corvaneUrl(m_view, href), QStringLiteral("Opening a link"));
}

QVariant CorvaneHtml::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return {};
    // Only pictures of web addresses are fetched, without the session; until one has arrived
    // (or when it fails) it is an empty picture, which shows nothing rather than the
    // broken-picture mark.
    if (OutsideFetch::isFetchable(name)) {
        if (const auto held = NetworkImageLoader::instance().cachedImage(name))
            return fitPicture(*held);
        if (!m_loading.contains(name)) {
            m_loading.insert(name);
            detached(loadPicture(name), QStringLiteral("Loading a picture of a message"));
        }
    }
    QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
    nothing.fill(Qt::transparent);
    return nothing;
}

QCoro::Task<> CorvaneHtml::loadPicture(QUrl url)
{
    const auto alive = m_lifeline.guard();
    const std::optional<QImage> image = co_await NetworkImageLoader::instance().loadImage(url);
    if (!alive)
        co_return;
    m_loading.remove(url);
    if (!image || image->isNull())
        co_return;
    m_document->addResource(QTextDocument::ImageResource, url, fitPicture(*image));
    // The document lays its pictures out again only when its text is marked changed.
    m_document->markContentsDirty(0, m_document->characterCount());
    m_heights.clear();
    if (m_document->textWidth() > 0)
        ++m_layouts;
    Q_EMIT changed();
}

QImage CorvaneHtml::fitPicture(const QImage &image)
{
    return image.width() > maxPictureWidth
               ? image.scaledToWidth(maxPictureWidth, Qt::SmoothTransformation)
               : image;
}

void CorvaneHtml::setContent(const QString &content)
{
    if (content == m_content)
        return;
    m_content = content;
    m_heights.clear();
    m_cursor = QTextCursor();
    m_htmlWaits = true;
    // Text that already has a width takes the new HTML at once, laid out at that width; before
    // any, it waits for the first width, so it is not laid out unwrapped first.
    if (m_document->textWidth() > 0)
        applyHtml();
}

bool CorvaneHtml::restyle()
{
    if (!m_view)
        return false;
    const ThemeData &theme = CorvaneTheme::of(m_view);
    const QFont font = theme.textTheme.bodyMedium().font(MediaQuery::of(m_view).textScaleFactor());
    const QString sheet =
        QStringLiteral("a { color: %1; }").arg(theme.color(ColorRole::brandBlue).name());
    if (font == m_document->defaultFont() && sheet == m_document->defaultStyleSheet())
        return false;
    m_document->setDefaultFont(font);
    m_document->setDefaultStyleSheet(sheet);
    // The style sheet applies as the HTML is read: the HTML goes in anew.
    m_heights.clear();
    m_cursor = QTextCursor();
    m_htmlWaits = true;
    if (m_document->textWidth() > 0)
        applyHtml();
    return true;
}

QTextDocument *CorvaneHtml::document() const
{
    applyHtml();
    return m_document;
}

QString CorvaneHtml::spokenText(const QTextFragment &fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    QString picture;
    if (format.isImageFormat()) {
        // The message's own words for it; without them, the file it shows.
        QString alternative = format.stringProperty(QTextFormat::ImageAltText).simplified();
        if (alternative.isEmpty())
            alternative = QUrl(format.toImageFormat().name()).fileName();
        picture = alternative.isEmpty() ? QStringLiteral("Picture")
                                        : QStringLiteral("Picture: ") + alternative;
    }
    QString text;
    text.reserve(fragment.length());
    for (const QChar c : fragment.text()) {
        if (c == QChar::ObjectReplacementCharacter)
            text += picture; // An object that is no picture tells nothing.
        else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            text += QLatin1Char('\n');
        else if (c == QChar::Nbsp)
            text += QLatin1Char(' ');
        else
            text += c;
    }
    return text;
}

QString CorvaneHtml::accessibleText() const
{
    const QTextDocument *text = document();
    QString spoken;
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        if (block != text->begin())
            spoken += QLatin1Char('\n');
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            spoken += spokenText(fragment.fragment());
    }
    return spoken;
}

int CorvaneHtml::laidOutWidth() const
{
    return std::max(0, int(m_document->textWidth()));
}

void CorvaneHtml::applyHtml() const
{
    if (!m_htmlWaits)
        return;
    m_htmlWaits = false;
    m_document->setHtml(m_content);
    ++m_layouts;
    // The shaped text is kept with each line: without it every paint shapes the text again,
    // which costs more than the rest of a bubble's paint.
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
}

void CorvaneHtml::layOut(int width) const
{
    if (m_document->textWidth() != width) {
        m_document->setTextWidth(width);
        if (!m_htmlWaits)
            ++m_layouts;
    }
    applyHtml();
}

int CorvaneHtml::heightForWidth(int width) const
{
    // The text is laid out at the width asked about, once: a list asks at the width it gives,
    // and a view that paints at another width lays its text out at that one first.
    return m_heights.at(width, [this](int asked) {
        layOut(asked);
        return int(std::ceil(m_document->size().height()));
    });
}

void CorvaneHtml::paint(QPainter &painter, const QPointF &origin, int width, const QColor &color,
                        const QRectF &clip) const
{
    layOut(width);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = m_view ? m_view->palette() : QPalette();
    context.palette.setColor(QPalette::Text, color);
    context.clip = clip.translated(-origin);
    if (m_cursor.hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = m_cursor;
        selection.format.setBackground(context.palette.brush(QPalette::Highlight));
        selection.format.setForeground(context.palette.brush(QPalette::HighlightedText));
        context.selections << selection;
    }
    painter.save();
    painter.translate(origin);
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();
}

QString CorvaneHtml::anchorAt(const QPointF &point) const
{
    if (m_htmlWaits)
        return {};
    return m_document->documentLayout()->anchorAt(point);
}

int CorvaneHtml::positionAt(const QPointF &point) const
{
    if (m_htmlWaits)
        return -1;
    return m_document->documentLayout()->hitTest(point, Qt::FuzzyHit);
}

QRectF CorvaneHtml::cursorRect(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid() || !block.layout())
        return {};
    const QTextLayout *layout = block.layout();
    const QPointF blockTop = m_document->documentLayout()->blockBoundingRect(block).topLeft();
    const int inBlock = position - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return QRectF(blockTop, QSizeF(1, 1));
    const double x = line.cursorToX(inBlock);
    return QRectF(blockTop + QPointF(x, line.y()), QSizeF(1, line.height()));
}

QList<CorvaneHtml::Link> CorvaneHtml::links() const
{
    QList<Link> links;
    const QTextDocument *text = document();
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            const QString href = piece.charFormat().anchorHref();
            if (href.isEmpty())
                continue;
            // A link whose words change style (a bold word inside it) comes in pieces.
            if (!links.isEmpty() && links.last().href == href &&
                links.last().end == piece.position()) {
                links.last().text += spokenText(piece);
                links.last().end = piece.position() + piece.length();
                continue;
            }
            links << Link{
                href, spokenText(piece), {}, piece.position(), piece.position() + piece.length()};
        }
    }
    for (Link &link : links) {
        const QRectF start = cursorRect(link.start);
        const QRectF end = cursorRect(link.end);
        // On one line the box runs from start to end; a link that wraps is known by its start.
        link.box = qFuzzyCompare(start.top(), end.top())
                       ? QRectF(start.topLeft(), QPointF(end.left(), start.bottom()))
                       : QRectF(start.topLeft(), QSizeF(1, start.height()));
        if (!qFuzzyCompare(start.top(), end.top()))
            link.box.setRight(laidOutWidth());
    }
    return links;
}

QTextCursor CorvaneHtml::textCursor() const
{
    return m_cursor;
}

void CorvaneHtml::setTextCursor(const QTextCursor &cursor)
{
    m_cursor = cursor;
}

QString CorvaneHtml::selectedText() const
{
    return m_cursor.selectedText();
}
