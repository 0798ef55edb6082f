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
    document()->markContentsDirty(0, document()->characterCount());
    m_heights.clear();
    updateGeometry();
    viewport()->update();
}

void CorvaneHtml::setContent(const QString &content)
{
    if (content == m_content)
        return;
    m_content = content;
    m_heights.clear();
    setHtml(m_content);
    updateGeometry();
}

void CorvaneHtml::refresh()
{
    const ThemeData &theme = CorvaneTheme::of(this);
    const TextStyle body = theme.textTheme.bodyMedium();
    const QFont font = body.font(MediaQuery::of(this).textScaleFactor());
    const QString sheet = QStringLiteral("a { color: %1; }")
                              .arg(CorvaneTheme::of(this).color(ColorRole::brandBlue).name());
    if (font == document()->defaultFont() && sheet == document()->defaultStyleSheet() &&
        !document()->isEmpty())
        return;
    document()->setDefaultFont(font);
    document()->setDefaultStyleSheet(sheet);
    m_heights.clear();
    setHtml(m_content);
    updateGeometry();
}

int CorvaneHtml::heightForWidth(int width) const
{
    if (const auto known = m_heights.constFind(width); known != m_heights.constEnd())
        return *known;
    int height = 0;
    const qreal laidOut = document()->textWidth();
    if ((isVisible() && width == viewport()->width()) || (!isVisible() && laidOut <= 0) ||
        laidOut == width) {
        // The width the view has, the first asked about before it shows (a list asks at the
        // width it gives), or the one the text has: the text is laid out in its own document,
        // and that layout serves the painting too. The text edit would lay it out again at the
        // width it has now on hearing that the layout changed; it hears it when it gets this
        // width (`resizeEvent`).
        QTextDocument *text = document();
        QAbstractTextDocumentLayout *layout = text->documentLayout();
        const bool wasBlocked = layout->blockSignals(true);
        if (text->textWidth() != width)
            text->setTextWidth(width);
        height = int(std::ceil(text->size().height()));
        layout->blockSignals(wasBlocked);
    } else {
        // Asked about another width: the layout for the width shown or about to be stays.
        std::unique_ptr<QTextDocument> copy(document()->clone());
        copy->setTextWidth(width);
        height = int(std::ceil(copy->size().height()));
    }
    m_heights.insert(width, height);
    return height;
}

QSize CorvaneHtml::sizeHint() const
{
    // The width the text is laid out at; before any, the room of the widest picture with the
    // height of a line, so asking lays nothing out at a width the view may never get (the
    // view's height comes from `heightForWidth`).
    const qreal laidOut = document()->textWidth();
    if (laidOut > 0)
        return QSize(int(laidOut), heightForWidth(int(laidOut)));
    return QSize(maxPictureWidth, fontMetrics().lineSpacing());
}

void CorvaneHtml::resizeEvent(QResizeEvent *event)
{
    // The text edit lays its text out anew for each new width; text already laid out at this
    // width (when the view was measured) is not laid out twice.
    if (document()->textWidth() == viewport()->width())
        QAbstractScrollArea::resizeEvent(event);
    else
        QTextBrowser::resizeEvent(event);
    updateGeometry();
}

void CorvaneHtml::showEvent(QShowEvent *event)
{
    // Measured at another width while hidden, the text shows at the view's own.
    if (viewport()->width() > 0 && document()->textWidth() != viewport()->width())
        document()->setTextWidth(viewport()->width());
    QTextBrowser::showEvent(event);
}
