/*
 * Turns the text of a location into a round tappable picture. `icon` is the way in: it derives the
 * address with `urlOf`, gives null when there is none, and otherwise builds the view with the
 * picture `LinkInfo` chooses.
 */
#include "widgets/general/links/location_icon.h"

#include "widgets/general/links/link.h"
#include "widgets/general/links/link_info.h"
#include "widgets/general/links/url_finder.h"

std::optional<QUrl> LocationIcon::urlOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const auto match = UrlFinder::rxFindUrls().match(trimmed);
    if (match.hasMatch())
        return QUrl(UrlFinder::withScheme(match.captured(0)));
    return UrlFinder::mapSearchUrl(trimmed);
}

LocationIcon *LocationIcon::icon(const QString &text, OnTap onTap, QWidget *parent)
{
    const auto url = urlOf(text);
    if (!url)
        return nullptr;
    return new LocationIcon(*url, std::move(onTap), parent);
}

LocationIcon::LocationIcon(const QUrl &url, OnTap onTap, QWidget *parent)
    : InkWell(parent), m_url(url), m_picture(LinkInfo(url).createIcon(this))
{
    setFixedSize(tapSize, tapSize);
    setInkShape(InkShape::circle(tapSize / 2.0));
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without a handler no tap action is set at all, since calling an empty `std::function` would
    // throw.
    if (onTap)
        setOnTap([this, onTap] { onTap(m_url); });
    // Only a picture on screen: the link is known by the word its picture stands for.
    setAccessibleRole(QAccessible::Link);
    setAccessibleName(Link::labelOf(url, std::nullopt));
}

void LocationIcon::resizeEvent(QResizeEvent *event)
{
    InkWell::resizeEvent(event);
    // Centred in the tap area: (36 - 24) / 2 leaves 6 on each side.
    m_picture->setGeometry((width() - iconSize) / 2, (height() - iconSize) / 2, iconSize, iconSize);
}
