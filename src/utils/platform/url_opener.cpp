#include "utils/platform/url_opener.h"

#include "framework/message_redaction.h"
#include "framework/seam.h"

#include <QDesktopServices>

namespace {

class DesktopUrlOpener : public UrlOpener
{
public:
    bool canOpen(const QUrl &url) override { return url.isValid() && !url.scheme().isEmpty(); }
    QCoro::Task<bool> open(QUrl url) override { co_return UrlOpener::openQuietly(url); }
};

Seam<UrlOpener> &urlOpenerSeam()
{
    static Seam<UrlOpener> seam([] { return std::make_shared<DesktopUrlOpener>(); });
    return seam;
}

} // namespace

bool UrlOpener::openQuietly(const QUrl &url)
{
    // The toolkit writes the address into its warnings when no browser takes it (none is
    // installed, say); a signed-in address carries the session token in its query.
    QStringList secrets;
    for (const QUrl::ComponentFormattingOptions form :
         {QUrl::FullyEncoded, QUrl::PrettyDecoded, QUrl::FullyDecoded}) {
        secrets << url.query(form) << url.password(form);
        // (The toolkit warns when asked for the whole user part fully decoded.)
        if (form != QUrl::FullyDecoded)
            secrets << url.userInfo(form);
    }
    const MessageRedaction quiet(secrets, QStringLiteral("..."));
    return QDesktopServices::openUrl(url);
}

std::shared_ptr<UrlOpener> UrlOpener::instance()
{
    return urlOpenerSeam().get();
}

void UrlOpener::setInstance(std::shared_ptr<UrlOpener> opener)
{
    urlOpenerSeam().set(std::move(opener));
}
