/*
 * Opens a service page in the browser, first settling which of its two forms to use. A page with
 * one form goes straight to `Browser::open`; otherwise the caller's or the global setting decides,
 * and `ask` puts the question to the user. Both paths end in `tellNoBrowser` when no browser took
 * the page.
 */
#include "widgets/general/links/corvane_url.h"

#include "utils/corvane/browser.h"
#include "utils/settings/settings.h"
#include "widgets/dialogs/openers/marrowby_url_ask_dialog_opener.h"
#include "widgets/dialogs/openers/notice_dialog_opener.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

QCoro::Task<> corvaneUrl(QWidget *context, QString url, CorvaneUrlOptions options)
{
    // Equal addresses count as one form, so no setting is read and no question asked.
    if (options.mobileUrl && *options.mobileUrl == url)
        options.mobileUrl.reset();
    // The coroutine suspends while the browser or the dialog is busy, and the widget may be
    // destroyed meanwhile; the `QPointer` then reads null instead of dangling.
    QPointer<QWidget> view = context;
    if (!options.mobileUrl) {
        if (co_await Browser::open(url) == Browser::Result::noBrowser)
            tellNoBrowser(view, url);
        co_return;
    }
    CorvaneWebViewType choice =
        options.getSetting ? options.getSetting() : Settings::instance().corvaneWebViewType();
    if (choice == CorvaneWebViewType::ask) {
        const auto asker = MarrowbyUrlAskDialogOpener::instance();
        if (!view || !view->isVisible() || !asker)
            co_return;
        const auto answer = co_await asker->ask(view, options.settingSaveString);
        if (!answer)
            co_return;
        choice = answer->type;
        // An answer that is not to be remembered still decides this one opening.
        if (answer->remember) {
            if (options.setSetting)
                options.setSetting(choice);
            else
                Settings::instance().setCorvaneWebViewType(choice);
        }
    }
    // Dereferencing is valid here because pages without a second form returned above.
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
    // The window's visibility counts, not the widget's own: a hidden view in a visible window
    // still gets the notice.
    if (!context || !context->window() || !context->window()->isVisible())
        return;
    // In a notice whose text can be selected, so that the address can be copied into a
    // browser by hand.
    if (const auto notice = NoticeDialogOpener::instance())
        notice->tell(context, noBrowserText(address));
}
