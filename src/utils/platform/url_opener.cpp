#include "utils/platform/url_opener.h"

#include <QDesktopServices>

namespace {

class DesktopUrlOpener : public UrlOpener
{
public:
    bool canOpen(const QUrl &url) override { return url.isValid() && !url.scheme().isEmpty(); }
    QCoro::Task<bool> open(QUrl url) override { co_return QDesktopServices::openUrl(url); }
};

std::shared_ptr<UrlOpener> &installedOpener()
{
    static std::shared_ptr<UrlOpener> opener;
    return opener;
}

} // namespace

std::shared_ptr<UrlOpener> UrlOpener::instance()
{
    auto &opener = installedOpener();
    if (!opener)
        opener = std::make_shared<DesktopUrlOpener>();
    return opener;
}

void UrlOpener::setInstance(std::shared_ptr<UrlOpener> opener)
{
    installedOpener() = std::move(opener);
}
