#pragma once

#include "pages/services/services_overlay.h"
#include "utils/settings/service_type.h"
#include "widgets/controllers/title_bar_info.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>
#include <QVariantAnimation>

class AppContainer;
class FilterBar;
class MMenuController;
class MenuOverlay;
class RollupController;
class ServicesButton;
class ServicesSideMenu;
class Services;
class Settings;

// The home screen of a signed-in user, the page of "/": the current section's page under the
// roll-up bars (the filter bar and the section's service bar), the round services button at the
// bottom right, which opens the blue services overlay (people and the section grid), the
// avatar menu (toolbox, settings, sign out) and the drawer of side menus at the right.
//
// The bars follow the roll-up controller and the overlay follows `Services::showServices`,
// each easing over 200 ms. The page stays in place while the user moves between sections; only
// the section page inside it changes. That page belongs to its section's service: the page only
// shows it and gives it back before it goes (a section page is never deleted with this page).
// A services page opened over this one ("Done" on a meeting replaces the meeting's page by "/")
// borrows the section page and its bars in turn; this one takes them back when it shows again.
//
// Back (Esc, the mouse's back button, Alt+Left) while a menu or the side drawer is open closes
// it, and while the overlay is shown hides the overlay; either way it stays on the page.
class ServicesPage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int animationMs = 200;
    static constexpr int buttonMargin = 16;

    explicit ServicesPage(QWidget *parent = nullptr);
    ~ServicesPage() override;

    RollupController *rollupController() const { return m_rollup; }
    FilterBar *filterBar() const { return m_filterBar; }
    AppContainer *appContainer() const { return m_container; }
    MenuOverlay *menuOverlay() const { return m_menuOverlay; }
    ServicesButton *servicesButton() const { return m_button; }
    ServicesSideMenu *sideMenu() const { return m_sideMenu; }
    // The overlay while it is part of the page (shown or fading), else null.
    ServicesOverlay *overlay() const { return m_overlay; }
    // The bars area and the section page's place: not part of the page while the overlay is
    // fully shown.
    QWidget *barsArea() const { return m_barsArea; }
    QWidget *sectionHost() const { return m_sectionHost; }
    // The section page shown (the current section service's page).
    QWidget *sectionPage() const { return m_sectionPage; }
    TitleBarInfo titleBarInfo() const;

    // The animated fraction of the bars that shows, and of the overlay.
    double barsFraction() const { return m_barsFraction; }
    double overlayValue() const { return m_overlayValue; }
    bool isAnimating() const;

    // A back navigation: closes an open menu or drawer, else hides the overlay when it is
    // shown (answers true), else nothing.
    bool back();

    // The avatar menu, as the menu controller asks for it.
    QWidget *serviceMenu(QWidget *context, MMenuController &menu, const TitleBarInfo &info);

    // The section pages the screens have not registered yet: the placeholder of each section
    // (the calendar and chat sections too, until their screens register their pages).
    static void registerSectionPages();

protected:
    void refresh() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rollupChange();
    void menuChange();
    void servicesChange();
    void closeMenu();
    void layOutInner();
    void layOutBody();
    void showSectionPage();
    void adoptServiceBar();
    void setOverlayValue(double g);
    bool isBackEvent(QObject *watched, QEvent *event) const;

    QPointer<Services> m_services;
    QPointer<Settings> m_settings;
    QPointer<MMenuController> m_menu;
    RollupController *m_rollup;
    FilterBar *m_filterBar;
    AppContainer *m_container = nullptr;
    MenuOverlay *m_menuOverlay = nullptr;
    QWidget *m_inner = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_barsArea = nullptr;
    QWidget *m_sectionHost = nullptr;
    ServicesButton *m_button = nullptr;
    ServicesSideMenu *m_sideMenu = nullptr;
    QWidget *m_drawerCatcher = nullptr;
    QPointer<ServicesOverlay> m_overlay;
    QPointer<QWidget> m_sectionPage;
    QPointer<QWidget> m_serviceBar;

    double m_barsFraction = 1;
    double m_overlayValue = 0;
    QVariantAnimation m_barsAnimation;
    QVariantAnimation m_overlayAnimation;
};
