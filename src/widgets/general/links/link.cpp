/*
 * Shows an address as a picture and a one-line label, and opens it on a tap. `LinkInfo` supplies
 * the picture and, for known sites, the word; `resizeEvent` places both children by hand, without
 * a layout. A tap runs `goto_`, which sends service addresses through `corvaneUrl` and other web
 * addresses to the `UrlOpener`.
 */
#include "widgets/general/links/link.h"

#include "framework/detached.h"
#include "utils/platform/url_opener.h"
#include "widgets/general/links/corvane_url.h"
#include "widgets/general/links/link_info.h"
#include "widgets/general/text/overflow_text.h"

#include <QPointer>

Link::Link(const QUrl &uri, const std::optional<QString> &text, TextStyle style, QWidget *parent)
    : InkWell(parent), m_uri(uri)
{
    const LinkInfo info(uri);
    m_icon = info.createIcon(this);
    // The same order of choice as in `labelOf`: the known word, then the given text, then the
    // address.
    m_label =
        new OverflowText(info.text().isEmpty() ? (text ? *text : uri.toString()) : info.text(),
                         std::move(style), this);
    m_label->setSoftWrap(false);
    m_label->setOverflow(TextOverflow::ellipsis);
    // Both children let mouse events through, so that a press on the picture or label reaches the
    // ink well and counts as a tap.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    setInkShape(InkShape::rounded(4));
    // The tap handler cannot await, so the task runs detached.
    setOnTap([this] { detached(goto_(this, m_uri), QStringLiteral("Opening a link")); });
    setAccessibleRole(QAccessible::Link);
}

QString Link::labelOf(const QUrl &uri, const std::optional<QString> &text)
{
    const LinkInfo info(uri);
    if (!info.text().isEmpty())
        return info.text();
    return text ? *text : uri.toString();
}

QString Link::label() const
{
    return m_label->text();
}

QSize Link::sizeHint() const
{
    const QSize label = m_label->sizeHint();
    return QSize(labelLeft + label.width(), std::max(iconBox, label.height()));
}

QSize Link::minimumSizeHint() const
{
    // Only the picture's column is required: a narrow layout may squeeze the label down to
    // nothing.
    return QSize(labelLeft, sizeHint().height());
}

void Link::resizeEvent(QResizeEvent *event)
{
    InkWell::resizeEvent(event);
    // Centred vertically: at a height of 24 the 16-high box starts at y = 4.
    m_icon->setGeometry(0, (height() - iconBox) / 2, iconBox, iconBox);
    const int labelHeight = m_label->sizeHint().height();
    m_label->setGeometry(labelLeft, (height() - labelHeight) / 2, std::max(0, width() - labelLeft),
                         labelHeight);
}

QCoro::Task<> Link::goto_(QWidget *context, QUrl uri)
{
    if (LinkInfo::isServiceSite(uri)) {
        co_await corvaneUrl(context, uri.toString(QUrl::FullyEncoded));
        co_return;
    }
    const QString scheme = uri.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        co_return;
    // The link may be destroyed while the opener is awaited; `tellNoBrowser` then gets null and
    // does nothing.
    QPointer<QWidget> view = context;
    const auto opener = UrlOpener::instance();
    // An address the opener cannot open is never passed to `open`; both failures lead to the same
    // notice.
    if (!opener->canOpen(uri) || !co_await opener->open(uri))
        tellNoBrowser(view, uri.toString());
}
