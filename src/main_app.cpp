#include "main_app.h"

#include "framework/detached.h"
#include "framework/frame_callbacks.h"
#include "framework/navigator.h"
#include "framework/registry.h"
#include "pages/calendar/calendar_page.h"
#include "pages/chat_service/chat_service_page.h"
#include "router/app_router.h"
#include "router/auth_guard.h"
#include "router/default_service_guard.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/notifications.h"
#include "utils/corvane/project_filter.h"
#include "utils/corvane/services/calendar_service.h"
#include "utils/corvane/services/services.h"
#include "utils/extensions/today.h"
#include "utils/settings/settings.h"
#include "utils/version.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/dialog_openers.h"
#include "widgets/dialogs/not_saved_notices.h"
#include "widgets/general/links/site.h"
#include "widgets/general/scroll/custom_scroll_behavior.h"
#include "widgets/theme_manager.h"
#include "widgets/view/provider.h"

#include <QLocale>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

MainApp::MainApp(Settings &settings, Corvane &client, QWidget *parent)
    : QWidget(parent), m_settings(&settings), m_client(&client)
{
    setObjectName(QStringLiteral("MainApp"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    CustomScrollBehavior::install();
    // The calendar and chat sections show their own pages below the services page's bars.
    CalendarPage::registerSectionPage();
    ChatServicePage::registerSectionPage();

    // The router with its guards, and the one `Today`.
    m_appRouter = std::make_shared<AppRouter>(
        std::make_shared<AuthGuard>(&client),
        std::make_shared<DefaultServiceGuard>(&settings, &Services::instance()));
    m_today = new Today(this);
    m_menuController = new MMenuController(this);

    // What code outside the view tree looks up.
    Registry::put<AppRouter>(m_appRouter.get());
    Registry::put<Today>(m_today);
    Registry::put<MMenuController>(m_menuController);
    Navigator::setInstance(m_appRouter);

    // The shared objects every screen reads.
    Provider::provideRoot<Version>(&Version::instance());
    Provider::provideRoot<Settings>(&settings);
    Provider::provideRoot<Corvane>(&client);
    Provider::provideRoot<ProjectFilter>(&ProjectFilter::instance());
    Provider::provideRoot<CorvaneTheme::CalendarThemeNotifier>(&CorvaneTheme::calendarTheme());
    Provider::provideRoot<Today>(m_today);
    Provider::provideRoot<Services>(&Services::instance());
    Provider::provideRoot<CalendarService>(&CalendarService::instance());
    Provider::provideRoot<MMenuController>(m_menuController);

    // The known map and conference sites that links show with their own pictures.
    Site::initSites();
    // The shared dialogs that views open through seams (person cards, the alarm question, the
    // date and time pickers ...).
    installDialogOpeners();
    // A change of a meeting or memo that did not stay is told at the window's bottom, wherever
    // it was made and whether or not its page is still open.
    NotSavedNotices::install(this);

    // The theme follows the preferences and, in system mode, the platform's brightness.
    ThemeManager::instance().attach(&settings);
    connect(&settings.themeGroup(), &ChangeNotifier::changed, this, &MainApp::onListenedChange);
    connect(&client, &Corvane::changed, this, &MainApp::onListenedChange);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_appRouter->view(this));

    // After the first painted frame the router takes navigations from outside the view tree
    // (a tapped notification); a second root view changes nothing.
    FrameCallbacks::instance().addPostFrameCallback(this, [] { Navigator::markReady(); });

    // Taps on notifications; a second start fails with "Multiple Listen!", which is logged.
    detached(Notifications::instance()->startListen(),
             QStringLiteral("Listening for notification actions"));

    build();
    // The first route: the guards turn it into the sign-in page or the current section.
    m_appRouter->replacePath(QStringLiteral("/"));
}

MainApp::~MainApp()
{
    if (Navigator::instance() == m_appRouter)
        Navigator::setInstance(nullptr);
    if (Registry::find<AppRouter>() == m_appRouter.get())
        Registry::remove<AppRouter>();
    // The pages go with this view, before the router that built them.
    delete m_appRouter->view();
    if (m_settings && ThemeManager::instance().settings() == m_settings)
        ThemeManager::instance().attach(nullptr);
}

void MainApp::onListenedChange()
{
    CorvaneTheme::setCalendarTheme();
    build();
}

void MainApp::build()
{
    ++m_builds;
    ThemeManager::instance().apply();
    // Every build puts the calendar theme of the mode in place once more, shortly after.
    QTimer::singleShot(calendarThemeDelayMs, this, [] { CorvaneTheme::setCalendarTheme(); });
}
