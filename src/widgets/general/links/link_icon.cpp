/*
 * Finds and draws the icon of a web site, with the link picture standing in until it is loaded.
 * The constructor reduces the address to its origin and asks the cache first; on a miss, `lookUp`
 * joins a lookup shared by all views of that origin. The result goes into the cache and through
 * `setIcon` to a `NetworkPicture`, whose changes trigger repaints.
 */
#include "widgets/general/links/link_icon.h"

#include "framework/detached.h"
#include "framework/shared_run.h"
#include "utils/platform/site_icon_finder.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/pictures/network_picture.h"
#include "widgets/svg/svg_data.h"

#include <QCoroFuture>
#include <QPainter>

namespace {

// One lookup per origin at a time, however many views of it are made meanwhile.
KeyedSharedRun<QString, std::optional<QUrl>> &siteIconLookups()
{
    static KeyedSharedRun<QString, std::optional<QUrl>> runs;
    return runs;
}

QCoro::Task<std::optional<QUrl>> findSiteIcon(QString origin)
{
    const auto finder = SiteIconFinder::instance();
    auto found = co_await finder->find(QUrl(origin));
    // A site without an icon is stored as an empty optional, so it is not asked again. When `find`
    // throws, this line is not reached and the origin stays unknown.
    LinkIcon::cache().insert(origin, found);
    co_return found;
}

} // namespace

LinkIcon::LinkIcon(const QUrl &uri, QWidget *parent)
    : WatchingWidget(parent), m_uri(uri), m_picture(new NetworkPicture(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Loading ends after `setIcon` has returned, so the repaint and the signal have to follow the
    // picture's own changes too.
    connect(m_picture, &NetworkPicture::changed, this, [this] {
        update();
        Q_EMIT pictureChanged();
    });
    const QString origin = originOf(uri);
    if (origin.isEmpty())
        return;
    const auto found = cache().constFind(origin);
    if (found != cache().cend()) {
        // Two levels of absence: a missing entry means not looked up yet, while an entry holding
        // no address means the site has no icon. The latter keeps the link picture without a new
        // lookup.
        if (*found)
            setIcon(**found);
        return;
    }
    lookUp(origin);
}

QString LinkIcon::originOf(const QUrl &uri)
{
    const QString scheme = uri.scheme().toLower();
    if (!uri.isValid() || uri.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return uri.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                        QUrl::RemoveFragment | QUrl::StripTrailingSlash);
}

QHash<QString, std::optional<QUrl>> &LinkIcon::cache()
{
    static QHash<QString, std::optional<QUrl>> icons;
    return icons;
}

void LinkIcon::lookUp(const QString &origin)
{
    // The values are passed as parameters, not captured: a coroutine copies its parameters into
    // its frame, whereas captures would die with the lambda when `lookUp` returns.
    auto run = [](LinkIcon *self, QString origin, Lifeline::Guard alive) -> QCoro::Task<> {
        auto pending = siteIconLookups().join(origin, [origin] { return findSiteIcon(origin); });
        const std::optional<QUrl> found = co_await pending;
        // The view may be gone by the time the lookup ends, so the guard has to be tested before
        // `self` is touched. The cache has been filled either way.
        if (alive && found)
            self->setIcon(*found);
    };
    // A failed lookup leaves the plain picture and nothing remembered.
    detached(run(this, origin, m_lifeline.guard()), [](std::exception_ptr) {});
}

void LinkIcon::setIcon(const QUrl &address)
{
    m_icon = address;
    m_picture->setUrl(address);
    update();
    Q_EMIT pictureChanged();
}

bool LinkIcon::showsSiteIcon() const
{
    return m_picture->state() == NetworkPicture::State::loaded;
}

void LinkIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box(rect());
    if (showsSiteIcon()) {
        // The pixmap is requested for the screen's pixel ratio, to stay sharp on dense displays.
        painter.drawPixmap(QPointF(0, 0), m_picture->cover(size(), devicePixelRatioF()));
        return;
    }
    const SvgPicture &link = SvgData::link().svg();
    if (m_icon) {
        // The site has an icon that is loading or could not be read: the picture as drawn.
        link.paint(painter, box);
        return;
    }
    const QColor ink = CorvaneTheme::of(this).color(ColorRole::linkIcon);

    // `sourceIn` keeps the shape of the picture and replaces its colours with the theme's ink.
    link.withFilter(std::make_shared<SvgColorFilter>(SvgColorFilter::sourceIn(ink)))
        .paint(painter, box);
}
