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
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

CorvaneHtml::CorvaneHtml(const QString &content, QWidget *parent)
    : QTextBrowser(parent), m_content(content), m_watcher(this, [this] { refresh(); })
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    document()->setDocumentMargin(0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Every layout the document makes where the text edit hears it (new text, a new font, a
    // picture, the text edit's own new width) ends in this signal.
    connect(QTextBrowser::document()->documentLayout(), &QAbstractTextDocumentLayout::update, this,
            [this] { ++m_layouts; });
    refresh();
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { openLink(url.toString()); });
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
        if (!id.isEmpty() && opener)
            opener->open(this, Persona::shared(Json(toStd(id))));
        return;
    }
    detached(corvaneUrl(this, href), QStringLiteral("Opening a link"));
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
    document()->addResource(QTextDocument::ImageResource, url, fitPicture(*image));
    relayout();
}

QImage CorvaneHtml::fitPicture(const QImage &image)
{
    return image.width() > maxPictureWidth
               ? image.scaledToWidth(maxPictureWidth, Qt::SmoothTransformation)
               : image;
}

void CorvaneHtml::relayout()
{
    // The document lays its pictures out again only when its text is marked changed.
    QTextDocument *text = QTextBrowser::document();
    text->markContentsDirty(0, text->characterCount());
    m_heights.clear();
    updateGeometry();
    viewport()->update();
}

void CorvaneHtml::setContent(const QString &content)
{
    if (content == m_content)
        return;
    m_content = content;
    showHtml();
}

void CorvaneHtml::setTextColor(const QColor &color)
{
    if (testAttribute(Qt::WA_SetPalette) && palette().color(QPalette::Text) == color)
        return;
    QPalette shown = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        shown.setColor(group, QPalette::Text, color);
    setPalette(shown);
}

QTextDocument *CorvaneHtml::document() const
{
    applyHtml();
    return QTextBrowser::document();
}

void CorvaneHtml::showHtml()
{
    m_heights.clear();
    m_htmlWaits = true;
    // Text that already has a width takes the new HTML at once, laid out at that width; before
    // any, it waits for the first width, so it is not laid out unwrapped first.
    if (QTextBrowser::document()->textWidth() > 0 || isVisible())
        applyHtml();
    updateGeometry();
}

void CorvaneHtml::applyHtml() const
{
    if (!m_htmlWaits)
        return;
    m_htmlWaits = false;
    auto *self = const_cast<CorvaneHtml *>(this);
    // Laid out at the document's width only: the text edit, hearing of a new size, would lay
    // it out again at the width its view has now, which for a row being built is not yet the
    // one it gets.
    QTextDocument *text = QTextBrowser::document();
    QAbstractTextDocumentLayout *layout = text->documentLayout();
    const bool wasBlocked = layout->blockSignals(true);
    self->setHtml(m_content);
    layout->blockSignals(wasBlocked);
    ++m_quietLayouts;
    // The shaped text is kept with each line: without it every paint shapes the text again,
    // which costs more than the rest of a bubble's paint.
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    self->viewport()->update();
}

void CorvaneHtml::layOutQuietly(int width) const
{
    // The text edit would lay the text out once more, at the width it has now, on hearing
    // that the layout changed; it hears of its own width in `resizeEvent`.
    QTextDocument *text = QTextBrowser::document();
    QAbstractTextDocumentLayout *layout = text->documentLayout();
    const bool wasBlocked = layout->blockSignals(true);
    text->setTextWidth(width);
    text->size(); // the whole text, not only its first part
    layout->blockSignals(wasBlocked);
    if (!m_htmlWaits)
        ++m_quietLayouts;
}

void CorvaneHtml::refresh()
{
    const ThemeData &theme = CorvaneTheme::of(this);
    const TextStyle body = theme.textTheme.bodyMedium();
    const QFont font = body.font(MediaQuery::of(this).textScaleFactor());
    const QString sheet = QStringLiteral("a { color: %1; }")
                              .arg(CorvaneTheme::of(this).color(ColorRole::brandBlue).name());
    QTextDocument *text = QTextBrowser::document();
    if (m_styled && font == text->defaultFont() && sheet == text->defaultStyleSheet())
        return;
    m_styled = true;
    text->setDefaultFont(font);
    text->setDefaultStyleSheet(sheet);
    showHtml();
}

int CorvaneHtml::heightForWidth(int width) const
{
    if (const auto known = m_heights.constFind(width); known != m_heights.constEnd())
        return *known;
    // The text is laid out at the width asked about, once: a list asks at the width it gives,
    // and a view that shows at another width lays its text out at that one before it paints.
    QTextDocument *text = QTextBrowser::document();
    if (text->textWidth() != width)
        layOutQuietly(width);
    applyHtml();
    const int height = int(std::ceil(text->size().height()));
    m_heights.insert(width, height);
    return height;
}

QSize CorvaneHtml::sizeHint() const
{
    // The width the text is laid out at; before any, the room of the widest picture with the
    // height of a line, so asking lays nothing out at a width the view may never get (the
    // view's height comes from `heightForWidth`).
    const qreal laidOut = QTextBrowser::document()->textWidth();
    if (laidOut > 0)
        return QSize(int(laidOut), heightForWidth(int(laidOut)));
    return QSize(maxPictureWidth, fontMetrics().lineSpacing());
}

void CorvaneHtml::fitToView()
{
    const int width = viewport()->width();
    if (width > 0 && QTextBrowser::document()->textWidth() != width)
        layOutQuietly(width);
    applyHtml();
}

void CorvaneHtml::resizeEvent(QResizeEvent *event)
{
    // The text edit lays its text out anew for each new width; text already laid out at this
    // width (when the view was measured), or still waiting for its HTML, is laid out when it
    // shows or paints.
    QAbstractScrollArea::resizeEvent(event);
    updateGeometry();
}

void CorvaneHtml::showEvent(QShowEvent *event)
{
    // Measured at another width while hidden, the text shows at the view's own.
    fitToView();
    QTextBrowser::showEvent(event);
}

void CorvaneHtml::paintEvent(QPaintEvent *event)
{
    // Measured at another width since it last painted (a width a layout only asked about),
    // the text paints at the view's own.
    fitToView();
    QTextBrowser::paintEvent(event);
}
