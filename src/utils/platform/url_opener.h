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

    static std::shared_ptr<UrlOpener> instance();
    // An empty pointer restores the desktop's opener.
    static void setInstance(std::shared_ptr<UrlOpener> opener);
};
