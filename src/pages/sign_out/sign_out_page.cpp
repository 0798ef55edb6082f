/*
 * Shows a centred logo, a line of text and a spinner while the user is signed out. The constructor
 * builds the view and then starts `signOut` as a detached coroutine, which waits for the client's
 * logout and afterwards replaces the routes with the sign-in page. `refresh` only fits the text's
 * font to the theme.
 */
#include "pages/sign_out/sign_out_page.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "framework/navigator.h"
#include "utils/corvane/corvane.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/app_container/app_container.h"
#include "widgets/general/busy/loading_page_spinner.h"
#include "widgets/general/pictures/svg_corvane_icon_text.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

SignOutPage::SignOutPage(QWidget *parent)
    : WatchingWidget(parent), m_text(new QLabel(QStringLiteral("Signing out")))
{
    setObjectName(QStringLiteral("SignOutPage"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(new SVGCorvaneIconText(content), 0, Qt::AlignHCenter);
    column->addSpacing(gap);
    m_text->setParent(content);
    m_text->setAlignment(Qt::AlignCenter);
    column->addWidget(m_text, 0, Qt::AlignHCenter);
    column->addSpacing(gap);
    auto *busy = new LoadingPageSpinner(std::nullopt, spinnerSize, content);
    busy->setObjectName(QStringLiteral("busy"));
    column->addWidget(busy, 0, Qt::AlignHCenter);
    column->addStretch(1);

    AppContainerOptions options;
    options.fullScreen = false;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppContainer(content, options, this));

    // The coroutine is static and gets only the client, so it touches nothing of this page once it
    // has been suspended.
    detached(signOut(Corvane::existing()), QStringLiteral("Signing out"));
}

void SignOutPage::refresh()
{
    m_text->setFont(CorvaneTheme::of(this).textTheme.headlineSmall().font());
}

QCoro::Task<> SignOutPage::signOut(Corvane *client)
{
    QPointer<Corvane> guarded(client);
    try {
        // A null client skips the logout but still reaches the navigation below.
        if (guarded)
            co_await guarded->logout();
    } catch (...) {
        // Caught and logged here: an exception that left the coroutine would keep the user on this
        // page instead of moving on to the sign-in page.
        Log::error(std::current_exception());
    }
    // The sign-out replaced the routes already when it held a session; the sign-in page is
    // shown once.
    const auto navigator = Navigator::instance();
    if (navigator && navigator->currentPath() != LoginRoute().path)
        navigator->replaceAll({LoginRoute()});
}
