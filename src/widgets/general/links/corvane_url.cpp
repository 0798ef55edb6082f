#include "widgets/general/links/corvane_url.h"

#include "utils/corvane/browser.h"
#include "utils/settings/settings.h"
#include "widgets/dialogs/alert_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/dialogs.h"
#include "widgets/dialogs/marrowby_url_ask_dialog.h"
#include "widgets/general/text/styled_text.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

QCoro::Task<> corvaneUrl(QWidget *context, QString url, CorvaneUrlOptions options)
{
    if (options.mobileUrl && *options.mobileUrl == url)
        options.mobileUrl.reset();
    QPointer<QWidget> view = context;
    if (!options.mobileUrl) {
        if (co_await Browser::open(url) == Browser::Result::noBrowser)
            tellNoBrowser(view, url);
        co_return;
    }
    CorvaneWebViewType choice =
        options.getSetting ? options.getSetting() : Settings::instance().corvaneWebViewType();
    if (choice == CorvaneWebViewType::ask) {
        if (!view || !view->isVisible())
            co_return;
        const auto answer = co_await MarrowbyUrlAskDialog::ask(view, options.settingSaveString);
        if (!answer)
            co_return;
        choice = answer->type;
        if (answer->remember) {
            if (options.setSetting)
                options.setSetting(choice);
            else
                Settings::instance().setCorvaneWebViewType(choice);
        }
    }
    const QString address = choice == CorvaneWebViewType::mobile ? *options.mobileUrl : url;
    if (co_await Browser::open(address) == Browser::Result::noBrowser)
        tellNoBrowser(view, address);
}

QString noBrowserText(const QString &address)
{
    // The page's own address: the signed-in one that went to the browser is never shown.
    const QString shown = QUrl(address).toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    return QStringLiteral("No web browser opened this page. Install a web browser, or open the "
                          "address in one:\n") +
           shown;
}

void tellNoBrowser(QWidget *context, const QString &address)
{
    if (!context || !context->window() || !context->window()->isVisible())
        return;
    auto *alert =
        static_cast<AlertDialog *>(makeAskDialog({QStringLiteral("OK")}, noBrowserText(address)));
    // The address can be copied into a browser by hand.
    alert->message()->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                              Qt::TextSelectableByKeyboard);
    DialogHost::open(context, alert);
}
