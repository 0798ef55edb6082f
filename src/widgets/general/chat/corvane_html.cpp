#include "widgets/general/chat/corvane_html.h"

#include "framework/detached.h"
#include "utils/corvane/persona.h"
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

QVariant CorvaneHtml::loadResource(int type, const QUrl &)
{
    // A picture that is not loaded would show a broken-picture mark; an empty one shows nothing.
    if (type == QTextDocument::ImageResource) {
        QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
        nothing.fill(Qt::transparent);
        return nothing;
    }
    return {};
}

void CorvaneHtml::setContent(const QString &content)
{
    if (content == m_content)
        return;
    m_content = content;
    m_heights.clear();
    m_sizeHint.reset();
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
    m_sizeHint.reset();
    setHtml(m_content);
    updateGeometry();
}

int CorvaneHtml::heightForWidth(int width) const
{
    if (const auto known = m_heights.constFind(width); known != m_heights.constEnd())
        return *known;
    std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setTextWidth(width);
    const int height = int(std::ceil(copy->size().height()));
    m_heights.insert(width, height);
    return height;
}

QSize CorvaneHtml::sizeHint() const
{
    if (m_sizeHint)
        return *m_sizeHint;
    std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setTextWidth(-1);
    const int ideal = int(std::ceil(copy->idealWidth())) + 1;
    m_sizeHint = QSize(ideal, heightForWidth(ideal));
    return *m_sizeHint;
}

void CorvaneHtml::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    updateGeometry();
}
