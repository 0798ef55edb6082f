/*
 * Downloads picture texts, prepares them off the calling thread and keeps each outcome by address.
 * `fetch` looks in `m_done`, then in `m_failed`, and then joins `m_running`, so `run` starts for
 * addresses without a kept outcome. The maps have no lock, so the cache has to be used from one
 * thread; the worker gets just a copy of the body.
 */
#include "pages/toolbox/figma/svg_grid_cache.h"

#include "framework/completer.h"
#include "framework/off_thread.h"
#include "pages/toolbox/figma/figma_page_error.h"
#include "widgets/svg/svg_data.h"

#include <QFuture>
#include <QThread>

#include <algorithm>

namespace toolbox::figma {

SvgGridCache::SvgGridCache() = default;

SvgGridCache &SvgGridCache::instance()
{
    static SvgGridCache cache;
    return cache;
}

// The size is settled on the first call: 8 processors give 7 threads, and 1 gives max(1, 0) = 1.
QThreadPool &SvgGridCache::workers()
{
    static QThreadPool *pool = [] {
        // Never deleted: a picture may still be drawn as the process ends.
        auto *threads = new QThreadPool;
        // One processor stays for the user-interface thread.
        threads->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        return threads;
    }();
    return *pool;
}

std::optional<QString> SvgGridCache::find(const QString &url) const
{
    const auto found = m_done.constFind(url);
    if (found == m_done.cend())
        return std::nullopt;
    return *found;
}

QFuture<QString> SvgGridCache::fetch(const QString &url)
{
    if (const std::optional<QString> kept = find(url))
        return QtFuture::makeReadyFuture(*kept);
    // The failure is kept as text and a new exception is made from it for every caller.
    if (const auto failed = m_failed.constFind(url); failed != m_failed.cend()) {
        Completer<QString> failure;
        failure.fail(std::make_exception_ptr(FigmaPageError(*failed)));
        return failure.future();
    }
    return m_running.join(url, [this, url] { return run(url); });
}

// `url` is taken by value because a coroutine keeps its parameters across suspensions; a reference
// could dangle by the time the maps are written.
QCoro::Task<QString> SvgGridCache::run(QString url)
{
    ++m_requests;
    const int generation = m_generation;
    OutsideFetch::Limits limits;
    limits.maxBytes = maxPictureBytes;
    const OutsideFetch::Result result = co_await fetcher().get(QUrl(url), limits);
    if (!result.ok()) {
        const QString failure =
            result.answered
                ? QStringLiteral("The picture answered with status %1").arg(result.status)
                : result.error;
        // After a reset the outcome is not kept, but whoever awaits this run still gets the
        // exception.
        if (generation == m_generation)
            m_failed.insert(url, failure);
        throw FigmaPageError(failure);
    }
    const QString text = co_await offThread(
        &workers(), [body = result.body] { return SvgData::fix(QString::fromUtf8(body)); });
    // The cache is the process's: it outlives every page and request.
    if (generation == m_generation)
        m_done.insert(url, text);
    co_return text;
}

OutsideFetch &SvgGridCache::fetcher()
{
    if (!m_fetch)
        m_fetch = std::make_unique<OutsideFetch>();
    return *m_fetch;
}

void SvgGridCache::reset()
{
    // Runs under way are not stopped here; they compare this number with the one they started
    // with.
    ++m_generation;
    m_done.clear();
    m_failed.clear();
    m_running.forgetAll();
    m_fetch.reset();
    m_requests = 0;
}

} // namespace toolbox::figma
