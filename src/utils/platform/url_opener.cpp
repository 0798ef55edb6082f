#include "utils/platform/url_opener.h"

#include "framework/seam.h"

#include <QDesktopServices>

namespace {

class DesktopUrlOpener : public UrlOpener
{
public:
    bool canOpen(const QUrl &url) override { return url.isValid() && !url.scheme().isEmpty(); }
    QCoro::Task<bool> open(QUrl url) override { co_return QDesktopServices::openUrl(url); }
};

Seam<UrlOpener> &urlOpenerSeam()
{
    static Seam<UrlOpener> seam([] { return std::make_shared<DesktopUrlOpener>(); });
    return seam;
}

} // namespace

std::shared_ptr<UrlOpener> UrlOpener::instance()
{
    return urlOpenerSeam().get();
}

void UrlOpener::setInstance(std::shared_ptr<UrlOpener> opener)
{
    urlOpenerSeam().set(std::move(opener));
}
