#pragma once

#include "utils/platform/outside_fetch.h"
#include "utils/platform/site_icon_finder.h"

#include <QList>
#include <QString>

// Finds a site's icon the way browsers do: reads the `<link rel="...icon...">` entries of the
// site's start page, tries them from the best size for a small link picture down, then the
// site's "/favicon.ico". An icon counts only when it loads as a picture. Everything goes
// through `OutsideFetch` (no cookie, http and https only, capped size and time). A site that
// answers nothing at all (no page, no "/favicon.ico") fails the lookup; one that answers but
// has no icon that loads has none.
class WebSiteIconFinder : public SiteIconFinder
{
public:
    // A candidate from the page: its address and the size it declares (0 when none).
    struct Candidate
    {
        QUrl url;
        int size = 0;
        friend bool operator==(const Candidate &, const Candidate &) = default;
    };

    // The pictures link views want: a 20 x 20 box on screens of up to twice the density.
    static constexpr int wantedSize = 40;
    // At most this many candidates of a page are tried.
    static constexpr int maxTries = 3;

    QCoro::Task<std::optional<QUrl>> find(QUrl origin) override;

    // The icon entries of a page, best first: declared sizes of at least `wantedSize` from the
    // smallest up, then those of unknown size, then the smaller ones from the largest down.
    // Vector pictures and monochrome mask icons are left out; addresses resolve against the
    // page's address (or its `<base href>`) and must be http or https.
    static QList<Candidate> candidates(const QByteArray &html, const QUrl &pageUrl);

    // The limits of the start page and of each icon.
    static OutsideFetch::Limits pageLimits();

private:
    OutsideFetch &fetcher();
    std::unique_ptr<OutsideFetch> m_fetch;
};
