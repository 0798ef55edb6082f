#pragma once

#include <QCoroTask>
#include <QUrl>

#include <memory>
#include <optional>

// Finds the icon that a web site publishes for itself. The process-wide finder reads the
// site's start page (`WebSiteIconFinder`); tests install a recording one.
class SiteIconFinder
{
public:
    virtual ~SiteIconFinder() = default;

    // The address of the best icon of an origin ("https://host:port"), none when the site has
    // none. Throws when the site cannot be asked (so that nothing is remembered for it).
    virtual QCoro::Task<std::optional<QUrl>> find(QUrl origin) = 0;

    // The installed finder (see framework/seam.h); an empty pointer restores the default.
    static std::shared_ptr<SiteIconFinder> instance();
    static void setInstance(std::shared_ptr<SiteIconFinder> finder);
};
