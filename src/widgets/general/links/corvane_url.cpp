#include "widgets/general/links/corvane_url.h"

#include "framework/detached.h"
#include "utils/corvane/browser.h"
#include "utils/settings/settings.h"
#include "widgets/dialogs/openers/marrowby_url_ask_dialog_opener.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<> corvaneUrl(QWidget *context, QString url, CorvaneUrlOptions options)
{
    if (options.mobileUrl && *options.mobileUrl == url)
        options.mobileUrl.reset();
    if (!options.mobileUrl) {
        co_await Browser::open(url);
        co_return;
    }
    CorvaneWebViewType choice =
        options.getSetting ? options.getSetting() : Settings::instance().corvaneWebViewType();
    if (choice == CorvaneWebViewType::ask) {
        QPointer<QWidget> view = context;
        const auto asker = MarrowbyUrlAskDialogOpener::instance();
        if (!view || !view->isVisible() || !asker)
            co_return;
        const auto answer = co_await asker->ask(view, options.settingSaveString);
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
    // The opening is started and not waited for.
    detached(Browser::open(choice == CorvaneWebViewType::mobile ? *options.mobileUrl : url),
             QStringLiteral("Opening a service page"));
}
