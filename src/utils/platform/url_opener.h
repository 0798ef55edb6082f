#pragma once

#include <QCoroTask>
#include <QUrl>

#include <memory>

// Opens addresses in an outside application (the user's browser). The process-wide opener is
// the desktop's; tests install a recording one.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;

    // Whether the platform can open the address.
    virtual bool canOpen(const QUrl &url) = 0;
    // Opens it; answers whether the platform took it.
    virtual QCoro::Task<bool> open(QUrl url) = 0;

    // Hands `url` to the desktop (the user's browser); answers whether it took it. Nothing of
    // the address's query or user part reaches the console.
    static bool openQuietly(const QUrl &url);

    // The installed opener (see framework/seam.h for the rule of installing); an empty
    // pointer restores the desktop's opener.
    static std::shared_ptr<UrlOpener> instance();
    static void setInstance(std::shared_ptr<UrlOpener> opener);
};
