/*
 * Chooses the picture and word for an address. The constructor does the matching once, from the
 * host's site word and then the full address, and stores the outcome; `createIcon` and
 * `pictureFor` only read it. With no stored picture, the icon is left to `LinkIcon`.
 */
#include "widgets/general/links/link_info.h"

#include "widgets/corvane_theme.h"
#include "widgets/general/links/link_icon.h"
#include "widgets/general/links/site.h"
#include "widgets/svg/corvane_icons.h"
#include "widgets/svg/svg_data.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/view_watcher.h"

// The leftmost match wins and group 1 holds the word without its separator: "/wiki/help" gives
// "wiki". The expression is compiled once and shared.
const QRegularExpression &LinkInfo::rxCorvaneService()
{
    static const QRegularExpression rx(
        QStringLiteral("[#|/](dashboard|calendar|compliance|contacts|chat|search|wiki|tasks|"
                       "scratchpad|share|reports|private|email|files|forms|help)"));
    return rx;
}

QString LinkInfo::siteWord(const QUrl &uri)
{
    return Site::wordOf(uri.host());
}

bool LinkInfo::isServiceSite(const QUrl &uri)
{
    return Site::serviceWords().contains(siteWord(uri));
}

LinkInfo::LinkInfo(const QUrl &uri) : m_uri(uri)
{
    const QString word = siteWord(uri);
    if (word.isEmpty())
        return;
    const QString address = uri.toString(QUrl::FullyEncoded);
    if (Site::serviceWords().contains(word)) {
        const auto section = rxCorvaneService().match(address);
        if (section.hasMatch()) {
            const QString name = section.captured(1);
            // A section word without a picture in the table leaves picture and word both empty, so
            // `createIcon` falls back to `LinkIcon` and `Link` to its given text or the address.
            if (const auto *icon = CorvaneIcons::db().value(name)) {
                m_picture = icon->svg();
                m_section = icon;
                m_text = name;
            }
            return;
        }
        // The service's own mark stands for its site: asking the site for its icon would be a
        // request for something the client carries.
        m_picture = SvgData::marrowbyReleaseIcon().svg();
        // The last entry of the service words serves as the displayed name, so the order of that
        // list matters.
        m_text = Site::serviceWords().last();
        return;
    }
    // An unknown word yields an empty list and leaves everything unset. Several sites may share a
    // word; the first whose pattern fits the address wins, so their order counts.
    for (const auto &site : Site::db().value(word)) {
        if (site->matches(address)) {
            m_picture = site->icon();
            m_text = site->text();
            return;
        }
    }
}

std::optional<SvgPicture> LinkInfo::pictureFor(const ThemeData &theme) const
{
    // Only section pictures vary with the ground; others are returned unchanged, or as none when
    // nothing matched.
    if (m_section)
        return m_section->onGround(theme);
    return m_picture;
}

QWidget *LinkInfo::createIcon(QWidget *parent) const
{
    if (!m_picture)
        return new LinkIcon(m_uri, parent);
    if (!m_section)
        return new SvgPictureView(*m_picture, parent);
    // Follows the theme: the section pictures differ on light and dark ground.
    auto *view = new SvgPictureView(*m_picture, parent);
    // The callback holds a copy of this object, since a `LinkInfo` is often a temporary that is
    // gone long before the view's theme changes.
    auto *watcher = new ViewWatcher(
        view, [view, info = *this] { view->setPicture(*info.pictureFor(CorvaneTheme::of(view))); });
    Q_UNUSED(watcher);
    return view;
}
