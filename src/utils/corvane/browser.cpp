/*
 * Filters the address by scheme, then passes its redirect form to the platform's opener.
 */
#include "utils/corvane/browser.h"

#include "utils/corvane/corvane.h"
#include "utils/platform/url_opener.h"

#include <QUrl>

QCoro::Task<Browser::Result> Browser::open(QString address)
{
    const QString scheme = QUrl(address).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        co_return Result::notWeb;
    const QUrl url(Corvane::instance().redirectUrl(address));
    const auto opener = UrlOpener::instance();
    // The scheme check saw only the original address, not this one.
    if (!url.isValid())
        co_return Result::notWeb;
    if (!opener->canOpen(url))
        co_return Result::noBrowser;
    // A failed open counts as noBrowser too.
    co_return co_await opener->open(url) ? Result::opened : Result::noBrowser;
}
