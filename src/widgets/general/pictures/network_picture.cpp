/*
 * Holds one address's picture and its state for a view. `setUrl` either takes the picture from the
 * loader's memory or goes through `start`, whose answer sets the state and emits `changed`. A
 * picture found in memory emits nothing, so the caller reads `state` after `setUrl`.
 */
#include "widgets/general/pictures/network_picture.h"

#include "framework/detached.h"
#include "utils/platform/network_image_loader.h"
#include "widgets/painting/image_fit.h"

NetworkPicture::NetworkPicture(QObject *parent) : QObject(parent) {}

void NetworkPicture::setUrl(const QUrl &url)
{
    if (url == m_url && m_state != State::none)
        return;
    m_url = url;
    m_image = {};
    m_cover = {};
    // Raised before the memory lookup too, so a late answer for the previous address cannot
    // replace a picture found at once.
    ++m_generation;
    if (const auto held = NetworkImageLoader::instance().cachedImage(url)) {
        m_image = *held;
        m_state = State::loaded;
        return;
    }
    m_state = State::loading;
    start();
}

void NetworkPicture::start()
{
    const int generation = m_generation;
    const auto alive = m_lifeline.guard();
    // Captures nothing: parameters are copied into the coroutine's frame, while captures would go
    // with the lambda when `start` returns.
    auto load = [](NetworkPicture *self, QUrl url, int generation,
                   Lifeline::Guard alive) -> QCoro::Task<> {
        const auto image = co_await NetworkImageLoader::instance().loadImage(url);
        // `alive` is tested first, as `self` may no longer exist.
        if (!alive || generation != self->m_generation)
            co_return;
        self->m_state = image ? State::loaded : State::failed;
        self->m_image = image.value_or(QImage());
        self->m_cover = {};
        Q_EMIT self->changed();
    };
    detached(load(this, m_url, generation, alive), QStringLiteral("Loading a picture"));
}

QPixmap NetworkPicture::cover(QSize logicalSize, double devicePixelRatio, bool circle)
{
    if (m_state != State::loaded)
        return {};
    if (m_cover.isNull() || m_coverSize != logicalSize || m_coverRatio != devicePixelRatio ||
        m_coverCircle != circle) {
        m_cover = ImageFit::cover(m_image, logicalSize, devicePixelRatio, circle);
        m_coverSize = logicalSize;
        m_coverRatio = devicePixelRatio;
        m_coverCircle = circle;
    }
    return m_cover;
}
