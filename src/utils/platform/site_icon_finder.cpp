/*
 * Keeps the process-wide finder in one function-local seam whose factory makes a
 * WebSiteIconFinder; the getter and the setter both go through that same seam.
 */
#include "utils/platform/site_icon_finder.h"

#include "framework/seam.h"
#include "utils/platform/web_site_icon_finder.h"

namespace {

Seam<SiteIconFinder> &siteIconFinderSeam()
{
    static Seam<SiteIconFinder> seam([] { return std::make_shared<WebSiteIconFinder>(); });
    return seam;
}

} // namespace

std::shared_ptr<SiteIconFinder> SiteIconFinder::instance()
{
    return siteIconFinderSeam().get();
}

void SiteIconFinder::setInstance(std::shared_ptr<SiteIconFinder> finder)
{
    siteIconFinderSeam().set(std::move(finder));
}
