/*
 * Turns plain text into a `QTextDocument` whose addresses are clickable pictures with words, then
 * measures, paints and hit-tests that document. `lines` cuts the text into pieces once, the
 * constructor makes one `LinkEntry` per link piece, and `build` writes the pieces into a new
 * document when the look or the wrapping changes. A link's index in `m_links` ties these together:
 * it is the anchor's href, the name of its picture and what a press remembers. Changes that affect
 * size have to go through `forgetLayout`, since heights and the preferred size are cached.
 */
#include "widgets/general/links/string_rich_text.h"

#include "framework/detached.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/links/link.h"
#include "widgets/general/links/link_icon.h"
#include "widgets/general/links/link_info.h"
#include "widgets/general/links/url_finder.h"
#include "widgets/view/media_query.h"

#include <QAbstractTextDocumentLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr int kRichLinkIconSize = 16;
constexpr double kRichFadeWidth = 24;
const QString kRichIconScheme = QStringLiteral("corvane-link-icon");

// Index 3 gives `corvane-link-icon:3`. The image in the text and the resource added later must use
// this same name, or the document finds no picture.
QUrl richIconName(int index)
{
    return QUrl(kRichIconScheme + QLatin1Char(':') + QString::number(index));
}

QTextCharFormat richTextFormat(const TextStyle &style, double scale)
{
    QTextCharFormat format;
    format.setFont(style.font(scale));
    if (style.color)
        format.setForeground(*style.color);
    return format;
}

} // namespace

StringRichText::StringRichText(const QString &text, TextStyle style, bool isLocation,
                               QWidget *parent)
    : WatchingWidget(parent), m_text(text), m_style(std::move(style)), m_isLocation(isLocation),
      m_lines(lines(text, isLocation))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(true);
    // Entries are made in the order of the pieces; `build` counts the links in the same walk, so
    // both loops must skip and take the same pieces.
    for (const auto &line : m_lines) {
        for (const auto &piece : line) {
            if (!piece.url)
                continue;
            LinkEntry entry{*piece.url,
                            Link::labelOf(*piece.url, piece.text.isEmpty()
                                                          ? std::nullopt
                                                          : std::optional(piece.text)),
                            nullptr};
            const LinkInfo info(*piece.url);
            if (!info.picture()) {
                // Never shown: it looks the site's icon up and draws it into the text.
                entry.siteIcon = new LinkIcon(*piece.url, this);
                entry.siteIcon->hide();
                entry.siteIcon->resize(kRichLinkIconSize, kRichLinkIconSize);
                // The index the entry gets from the append below. The lambda keeps the index and
                // not a reference, as the list may move its entries when it grows.
                const int index = int(m_links.size());
                connect(entry.siteIcon, &LinkIcon::pictureChanged, this, [this, index] {
                    updateIconResource(index);
                    update();
                });
            }
            m_links.append(entry);
        }
    }
    build();
}

const QRegularExpression &StringRichText::rxFindUrls()
{
    return UrlFinder::rxFindUrls();
}

bool StringRichText::rxIsUrl(const QString &found)
{
    return UrlFinder::beginsWithScheme(found);
}

const QRegularExpression &StringRichText::rxBareUrlCheck()
{
    static const QRegularExpression rx(
        QStringLiteral("\\.(com|net|org|co|us|lo|app|info|inc|biz|dev)(\\/|$)"));
    return rx;
}

// Each hit that passes the checks closes the plain run before it and becomes a link; the rest of
// the line follows as plain text. `See example.com now` gives `See `, the link and ` now`. A hit
// that fails, such as `report.txt`, does not move `last`, so it stays inside the next plain run.
QList<QList<StringRichText::Piece>> StringRichText::lines(const QString &text, bool isLocation)
{
    const QString trimmed = text.trimmed();
    QList<QList<Piece>> result;
    bool anyLink = false;
    for (const QString &line : trimmed.split(QLatin1Char('\n'))) {
        QList<Piece> pieces;
        qsizetype last = 0;
        auto it = rxFindUrls().globalMatch(line);
        while (it.hasNext()) {
            const auto match = it.next();
            const QString found = match.captured(0);
            QString address;
            if (rxIsUrl(found))
                address = UrlFinder::withScheme(found);
            else if (rxBareUrlCheck().match(found).hasMatch())
                address = QStringLiteral("https://") + found;
            else
                continue;
            const QUrl url(address, QUrl::StrictMode);
            if (!url.isValid() || url.host().isEmpty())
                continue;
            if (match.capturedStart() > last)
                pieces.append({line.mid(last, match.capturedStart() - last), std::nullopt});
            pieces.append({found, url});
            last = match.capturedEnd();
            anyLink = true;
        }
        if (last < line.size())
            pieces.append({line.mid(last), std::nullopt});
        result.append(pieces);
    }
    // Empty text also splits into one line, hence the last test. The map link's empty text makes
    // the constructor ask `labelOf` for a label without a found text.
    if (result.size() == 1 && !anyLink && isLocation && !trimmed.isEmpty()) {
        result[0].append({QStringLiteral(" "), std::nullopt});
        result[0].append({QString(), UrlFinder::mapSearchUrl(trimmed)});
    }
    return result;
}

void StringRichText::setOverflow(TextOverflow overflow)
{
    m_overflow = overflow;
    update();
}

void StringRichText::setMaxLines(std::optional<int> lines)
{
    m_maxLines = lines;
    forgetLayout();
    updateGeometry();
    update();
}

void StringRichText::setSoftWrap(bool wrap)
{
    m_softWrap = wrap;
    // Wrapping is a block format inside the document, so it has to be written again.
    build();
    updateGeometry();
    update();
}

QList<QUrl> StringRichText::links() const
{
    QList<QUrl> urls;
    for (const auto &link : m_links)
        urls.append(link.url);
    return urls;
}

QStringList StringRichText::linkLabels() const
{
    QStringList labels;
    for (const auto &link : m_links)
        labels.append(link.label);
    return labels;
}

void StringRichText::refresh()
{
    MediaQuery::of(this);
    build();
    updateGeometry();
    update();
}

void StringRichText::updateIconResource(int index)
{
    if (!m_document || index < 0 || index >= m_links.size())
        return;
    const double ratio = std::max(1.0, devicePixelRatioF());
    // The image has device pixels, 32 by 32 at a ratio of 2, and is still drawn 16 wide; a new
    // `QImage` holds undefined pixels until it is filled.
    QImage image(QSize(kRichLinkIconSize, kRichLinkIconSize) * ratio,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    const LinkEntry &link = m_links[index];
    if (link.siteIcon) {
        // Leaving out `DrawWindowBackground` keeps the window's background out of the transparent
        // picture.
        link.siteIcon->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    } else {
        const LinkInfo info(link.url);
        QPainter painter(&image);
        info.pictureFor(CorvaneTheme::of(this))

            ->paint(painter, QRectF(0, 0, kRichLinkIconSize, kRichLinkIconSize));
    }
    m_document->addResource(QTextDocument::ImageResource, richIconName(index), image);
    m_document->markContentsDirty(0, m_document->characterCount());
    forgetLayout();
}

void StringRichText::build()
{
    const double scale = MediaQuery::of(this, false).textScaleFactor();
    TextStyle base = CorvaneTheme::of(this).textTheme.bodyMedium().merge(m_style);
    if (!base.color)
        base.color = palette().color(QPalette::WindowText);
    const TextStyle linkStyle = base;

    forgetLayout();
    m_document = std::make_unique<QTextDocument>();
    m_document->setDocumentMargin(0);
    m_document->setDefaultFont(base.font(scale));
    QTextOption option = m_document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document->setDefaultTextOption(option);

    QTextCursor cursor(m_document.get());
    const QTextCharFormat plain = richTextFormat(base, scale);
    QTextCharFormat linkFormat = richTextFormat(linkStyle, scale);
    linkFormat.setUnderlineStyle(QTextCharFormat::DotLine);
    linkFormat.setAnchor(true);

    int linkIndex = 0;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        if (i == m_lines.size() - 1 && !m_softWrap) {
            QTextBlockFormat block = cursor.blockFormat();
            block.setNonBreakableLines(true);
            cursor.setBlockFormat(block);
        }
        for (const Piece &piece : m_lines[i]) {
            if (!piece.url) {
                cursor.insertText(piece.text, plain);
                continue;
            }
            // The index as text is the anchor; `linkAt` and the mouse handlers turn it back into a
            // place in `m_links`.
            const QString href = QString::number(linkIndex);
            QTextImageFormat icon;
            icon.setName(richIconName(linkIndex).toString());
            // With both sizes set, the room in the line does not depend on the picture, which is
            // added only after the loop.
            icon.setWidth(kRichLinkIconSize);
            icon.setHeight(kRichLinkIconSize);
            icon.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            icon.setAnchor(true);
            icon.setAnchorHref(href);
            cursor.insertImage(icon);
            QTextCharFormat label = linkFormat;
            label.setAnchorHref(href);
            // The gap stays part of the anchor, so a tap between picture and word counts, but it
            // carries no dots.
            QTextCharFormat gap = label;
            gap.setUnderlineStyle(QTextCharFormat::NoUnderline);
            // A no-break space keeps the picture with its word.
            cursor.insertText(QStringLiteral("\u00A0"), gap);
            cursor.insertText(m_links[linkIndex].label, label);
            ++linkIndex;
        }
    }
    for (int index = 0; index < m_links.size(); ++index)
        updateIconResource(index);
    if (width() > 0)
        m_document->setTextWidth(width());
}

// Needs a laid-out document, since `lineCount` is 0 before. Earlier blocks count in full and only
// the last is cut: if it starts at 40 with five lines of 20 and `m_maxLines` is 2, line index 1
// ends at 40 within the block and the answer is 80.
double StringRichText::shownHeight(const QTextDocument &document) const
{
    const QTextBlock last = document.lastBlock();
    const QTextLayout *layout = last.layout();
    if (!m_maxLines || !layout || layout->lineCount() <= *m_maxLines)
        return document.size().height();
    const double top = document.documentLayout()->blockBoundingRect(last).top();
    return top + layout->lineAt(*m_maxLines - 1).rect().bottom();
}

double StringRichText::layOut(QTextDocument &document, double width) const
{
    document.setTextWidth(width);
    // Asking for the size lays the whole document out.
    document.size();
    return shownHeight(document);
}

void StringRichText::forgetLayout()
{
    m_heights.clear();
    m_sizeHint.reset();
}

// Measures a clone, because setting another width on `m_document` would wrap the shown text anew.
// The height is rounded up so that the last line does not lose a fraction.
int StringRichText::heightForWidth(int width) const
{
    return m_heights.at(width, [this](int at) {
        std::unique_ptr<QTextDocument> copy(m_document->clone());
        copy->setDocumentMargin(0);
        return int(std::ceil(layOut(*copy, at)));
    });
}

QSize StringRichText::sizeHint() const
{
    if (!m_sizeHint) {
        std::unique_ptr<QTextDocument> copy(m_document->clone());
        copy->setDocumentMargin(0);
        // A width of -1 means no wrapping at all, so `idealWidth` is that of the widest line. An
        // ideal of 120.3 becomes 121, and the spare unit makes the hint 122 wide, so that rounding
        // does not wrap the last word.
        copy->setTextWidth(-1);
        const double ideal = std::ceil(copy->idealWidth());
        m_sizeHint = QSize(int(ideal) + 1, int(std::ceil(layOut(*copy, ideal + 1))));
    }
    return *m_sizeHint;
}

QSize StringRichText::minimumSizeHint() const
{
    return QSize(0, 0);
}

int StringRichText::lastLineCount() const
{
    const QTextLayout *layout = m_document->lastBlock().layout();
    return layout ? layout->lineCount() : 0;
}

void StringRichText::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    m_document->setTextWidth(width());
}

// The text is first drawn into a transparent layer and the layer then onto the widget. Fading
// lowers the alpha of what is already drawn; done straight on the widget it would also eat into
// the background behind the text.
void StringRichText::paintEvent(QPaintEvent *)
{
    m_document->setTextWidth(width());
    const double shown = shownHeight(*m_document);
    const QTextBlock last = m_document->lastBlock();
    const QTextLayout *layout = last.layout();
    const int lineCount = layout ? layout->lineCount() : 0;
    const int visibleLines = m_maxLines ? std::min(*m_maxLines, lineCount) : lineCount;
    bool cut = m_maxLines && lineCount > *m_maxLines;
    // An unwrapped last line does not grow in line count, so its natural width tells whether it
    // runs past the edge.
    if (!m_softWrap && layout && lineCount > 0 && layout->lineAt(0).naturalTextWidth() > width())
        cut = true;

    QImage layer(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(devicePixelRatioF());
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        QAbstractTextDocumentLayout::PaintContext context;
        // Clipping at the shown height hides the lines past `m_maxLines`, which the document still
        // holds.
        context.clip = QRectF(0, 0, width(), std::min<double>(shown, height()));
        context.palette = palette();
        painter.setClipRect(context.clip);
        m_document->documentLayout()->draw(&painter, context);
        if (cut && m_overflow != TextOverflow::clip && visibleLines > 0) {
            const double top = m_document->documentLayout()->blockBoundingRect(last).top();
            const QRectF line = layout->lineAt(visibleLines - 1).rect().translated(0, top);
            QLinearGradient fade(QPointF(width() - kRichFadeWidth, 0), QPointF(width(), 0));
            fade.setColorAt(0, Qt::black);
            fade.setColorAt(1, Qt::transparent);
            // This mode multiplies the layer by the gradient's alpha: in a widget 200 wide, text
            // is whole at 176, half gone at 188 and gone at 200. The filled rectangle keeps that
            // to the last visible line.
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            painter.fillRect(
                QRectF(width() - kRichFadeWidth, line.top(), kRichFadeWidth, line.height()), fade);
            if (m_overflow == TextOverflow::ellipsis) {
                // Back to normal painting, or the ellipsis would act as a mask too. It sits on the
                // line's own baseline, flush with the right edge.
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
                painter.setFont(m_document->defaultFont());
                const QFontMetricsF metrics(m_document->defaultFont());
                const QString ellipsis = QStringLiteral("\u2026");
                painter.setPen(CorvaneTheme::of(this).textTheme.bodyMedium().merge(m_style).colorOr(
                    palette().color(QPalette::WindowText)));
                painter.drawText(QPointF(width() - metrics.horizontalAdvance(ellipsis),
                                         line.top() + layout->lineAt(visibleLines - 1).ascent()),
                                 ellipsis);
            }
        }
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), layer);
}

std::optional<QUrl> StringRichText::linkAt(const QPoint &point) const
{
    // The document is drawn at the widget's origin, so widget points serve as document points.
    // Outside an anchor the href is empty, `toInt` fails and there is no link.
    const QString href = m_document->documentLayout()->anchorAt(point);
    bool ok = false;
    const int index = href.toInt(&ok);
    if (!ok || index < 0 || index >= m_links.size())
        return std::nullopt;
    return m_links[index].url;
}

void StringRichText::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(linkAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    WatchingWidget::mouseMoveEvent(event);
}

void StringRichText::leaveEvent(QEvent *event)
{
    unsetCursor();
    WatchingWidget::leaveEvent(event);
}

void StringRichText::mousePressEvent(QMouseEvent *event)
{
    m_pressed.reset();
    if (event->button() == Qt::LeftButton) {
        const QString href = m_document->documentLayout()->anchorAt(event->position().toPoint());
        bool ok = false;
        const int index = href.toInt(&ok);
        if (ok)
            m_pressed = index;
    }
    WatchingWidget::mousePressEvent(event);
}

void StringRichText::mouseReleaseEvent(QMouseEvent *event)
{
    // The remembered press is used up here, whatever the outcome. A link opens only when the
    // button is let go over the same index: pressed on 0 and released on 1, nothing happens.
    const auto pressed = m_pressed;
    m_pressed.reset();
    if (pressed && event->button() == Qt::LeftButton) {
        const QString href = m_document->documentLayout()->anchorAt(event->position().toPoint());
        if (href == QString::number(*pressed) && *pressed < m_links.size())
            detached(Link::goto_(this, m_links[*pressed].url), QStringLiteral("Opening a link"));
    }
    WatchingWidget::mouseReleaseEvent(event);
}
