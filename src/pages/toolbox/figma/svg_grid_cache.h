#pragma once

#include "framework/shared_run.h"
#include "utils/platform/outside_fetch.h"

#include <QFuture>
#include <QHash>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>

namespace toolbox::figma {

// The exported pictures of the design-file viewer by address, for the whole run: each address
// is fetched once (cells and later loads that ask while it runs share the request) and its
// text, prepared with `SvgData::fix` on a worker, kept. A request that fails, or answers with a
// status outside 200 to 299, is kept failed too: a cell made again for its address fails at
// once, without asking again.
//
// Pictures come from addresses the design service hands out: they go through `OutsideFetch`
// (no token, no cookie, capped in size and time).
class SvgGridCache
{
public:
    // Exported pictures of whole frames can be large.
    static constexpr qint64 maxPictureBytes = 16 * 1024 * 1024;

    static SvgGridCache &instance();

    // The threads that prepare and draw the pictures. Not the global pool: the toolkit's own
    // image work on the user-interface thread (conversions, smooth scaling) waits for that
    // pool's threads, and a page of pictures keeps them busy for a while.
    static QThreadPool &workers();

    // The prepared text, once it has arrived.
    std::optional<QString> find(const QString &url) const;
    // The prepared text of `url`: at once when kept, else from the request under way or a new
    // one. Fails with `FigmaPageError` when no picture arrives, or arrived for that address
    // before.
    QFuture<QString> fetch(const QString &url);
    // How many requests were started (tests count them).
    int requestCount() const { return m_requests; }

    // Forgets every picture and request (tests).
    void reset();

private:
    SvgGridCache();
    QCoro::Task<QString> run(QString url);
    OutsideFetch &fetcher();

    QHash<QString, QString> m_done;
    // The failures by address, as their text.
    QHash<QString, QString> m_failed;
    KeyedSharedRun<QString, QString> m_running;
    std::unique_ptr<OutsideFetch> m_fetch;
    int m_requests = 0;
    // Moves on with every reset: a request of before keeps nothing.
    int m_generation = 0;
};

} // namespace toolbox::figma
