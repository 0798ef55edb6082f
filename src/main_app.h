#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class AppRouter;
class Corvane;
class MMenuController;
class Settings;
class Today;

// The root view: it creates the router with its two guards, the one `Today` and the one menu
// controller, registers what code outside the view tree looks up (the router, `Today`, the menu
// controller), starts listening for notification actions, hands the shared observable objects
// down to every screen, and shows the router's pages.
//
// It "rebuilds" when the theme group of the preferences or the client notifies: the theme of
// the mode in force is applied again (`ThemeManager`), and 10 ms after every build the calendar
// theme of the mode is put in place once more. The platform's brightness is followed through
// `ThemeManager` while the theme mode follows the system.
class MainApp : public QWidget
{
    Q_OBJECT
public:
    // The application's title (the name of the running application, not the window title).
    static constexpr const char *title = "Corvane App";
    static constexpr int calendarThemeDelayMs = 10;

    MainApp(Settings &settings, Corvane &client, QWidget *parent = nullptr);
    ~MainApp() override;

    AppRouter &router() const { return *m_appRouter; }
    Today &today() const { return *m_today; }
    MMenuController &menuController() const { return *m_menuController; }
    int buildCount() const { return m_builds; }

private:
    void build();
    void onListenedChange();

    QPointer<Settings> m_settings;
    QPointer<Corvane> m_client;
    std::shared_ptr<AppRouter> m_appRouter;
    Today *m_today = nullptr;
    MMenuController *m_menuController = nullptr;
    int m_builds = 0;
};
