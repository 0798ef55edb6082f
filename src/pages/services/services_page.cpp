#include "pages/services/services_page.h"

#include "framework/detached.h"
#include "framework/navigator.h"
#include "framework/registry.h"
#include "framework/section_page.h"
#include "pages/placeholder/placeholder_page.h"
#include "pages/services/filter_bar.h"
#include "pages/services/services_button.h"
#include "pages/services/services_overlay.h"
#include "pages/services/services_side_menu.h"
#include "pages/services/sign_out_question.h"
#include "utils/corvane/services/basic_service.h"
#include "utils/corvane/services/calendar_service.h"
#include "utils/corvane/services/service_base.h"
#include "utils/corvane/services/service_extras.h"
#include "utils/corvane/services/services.h"
#include "utils/settings/settings.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/controllers/menu_overlay.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/app_container/app_container.h"
#include "widgets/general/layout/positioned.h"
#include "widgets/general/menu/menu.h"
#include "widgets/general/menu/menu_icon_row.h"
#include "widgets/general/menu/menu_seperator.h"
#include "widgets/svg/icons_large.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/back_event.h"
#include "widgets/view/lent_views.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

QWidget *servicesMenuPicture(const SvgPicture &picture)
{
    auto *view = new SvgPictureView(picture);
    view->setFixedSize(MenuIconRow::pictureSize, MenuIconRow::pictureSize);
    return view;
}

QWidget *servicesPlaceholder(const QString &key)
{
    const auto section = enumTable<ServiceType>().fromName(key);
    return new PlaceholderPage(section.value_or(ServiceType::calendar));
}

// The click catcher beside an open side menu: a click there closes the menu.
class ServicesDrawerCatcher : public QWidget
{
public:
    explicit ServicesDrawerCatcher(std::function<void()> onClick, QWidget *parent)
        : QWidget(parent), m_onClick(std::move(onClick))
    {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        if (m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

void ServicesPage::registerSectionPages()
{
    for (const char *kind : {ServiceBase::placeholderPageKind, CalendarService::calendarPageKind,
                             BasicService::chatPageKind}) {
        if (!SectionPage::hasFactory(QLatin1String(kind)))
            SectionPage::registerFactory(QLatin1String(kind), servicesPlaceholder);
    }
}

ServicesPage::ServicesPage(QWidget *parent)
    : WatchingWidget(parent), m_rollup(new RollupController(this)), m_filterBar(new FilterBar)
{
    registerSectionPages();
    Provider::provide<RollupController>(this, m_rollup);

    // 1-2: the roll-up controller with the filter bar, and listening to it.
    m_rollup->setFilterBar(m_filterBar);
    connect(m_rollup, &RollupController::changed, this, &ServicesPage::rollupChange);

    // The shared objects: the menu controller (with the avatar menu), the sections, the
    // preferences.
    m_menu = Registry::find<MMenuController>();
    if (!m_menu)
        m_menu = Provider::of<MMenuController>(this, false);
    if (m_menu) {
        connect(m_menu, &MMenuController::changed, this, &ServicesPage::menuChange);
        m_menu->addMenuBuilder(this, &ServicesPage::serviceMenu);
    }

    // The page frame with the menu layer; a click beside the page closes any pop-up menu.
    m_inner = new QWidget;
    m_inner->installEventFilter(this);
    m_body = new QWidget(m_inner);
    m_body->installEventFilter(this);
    m_barsArea = new QWidget(m_body);
    m_barsArea->setObjectName(QStringLiteral("barsArea"));
    m_filterBar->setParent(m_barsArea);
    m_sectionHost = new QWidget(m_body);
    m_sectionHost->setObjectName(QStringLiteral("sectionHost"));
    auto *hostLayout = new QVBoxLayout(m_sectionHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_button = new ServicesButton(m_body);
    m_button->setObjectName(QStringLiteral("servicesButton"));
    // It floats at the page's bottom right, over the section's page and the grid: Tab meets
    // it after them, however late their views are made.
    TabOrder::keepLast(m_button);
    m_button->setOnTap([this] {
        if (m_services)
            m_services->setShowServices(!m_services->showServices());
    });
    m_drawerCatcher = new ServicesDrawerCatcher([this] { closeMenu(); }, m_inner);
    m_drawerCatcher->hide();
    m_sideMenu = new ServicesSideMenu(titleBarInfo(), m_inner);
    m_sideMenu->hide();
    // The drawer is as wide as the view it shows, which it builds on the turn after the menu
    // opened.
    connect(m_sideMenu, &ServicesSideMenu::viewChanged, this, [this] {
        if (m_sideMenu->isVisible())
            layOutInner();
    });

    m_menuOverlay = new MenuOverlay(titleBarInfo());
    AppContainerOptions options;
    options.menuOverlay = m_menuOverlay;
    options.onTap = [menu = m_menu] {
        if (menu)
            menu->forceValue(MenuType::none);
    };
    m_container = new AppContainer(m_inner, options, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);

    for (QVariantAnimation *animation : {&m_barsAnimation, &m_overlayAnimation}) {
        animation->setDuration(animationMs);
        animation->setEasingCurve(QEasingCurve::InOutCubic);
    }
    // Only values of a running animation count: setting new start and end values on a stopped
    // one makes Qt announce the value at its old progress (the new end value after a finished
    // run), which would jump to the target.
    connect(&m_barsAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_barsAnimation.state() != QAbstractAnimation::Running)
            return;
        m_barsFraction = v.toDouble();
        layOutBody();
    });
    connect(&m_overlayAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_overlayAnimation.state() == QAbstractAnimation::Running)
            setOverlayValue(v.toDouble());
    });
    connect(&m_barsAnimation, &QVariantAnimation::finished, this, [this] {
        m_barsFraction = m_barsAnimation.endValue().toDouble();
        layOutBody();
    });
    connect(&m_overlayAnimation, &QVariantAnimation::finished, this,
            [this] { setOverlayValue(m_overlayAnimation.endValue().toDouble()); });

    qApp->installEventFilter(this);
}

ServicesPage::~ServicesPage()
{
    qApp->removeEventFilter(this);
    // The section's page and the service bar belong to others: out of this page before it goes
    // (unless the page below has taken them back already).
    LentViews::giveBack(m_sectionPage, m_sectionHost);
    LentViews::giveBack(m_serviceBar, m_barsArea);
    if (m_menu)
        m_menu->removeMenuBuilder(this, &ServicesPage::serviceMenu);
    m_rollup->dispose();
}

TitleBarInfo ServicesPage::titleBarInfo() const
{
    const double height = m_rollup->filterBarHeight();
    return TitleBarInfo{height - 6, height};
}

bool ServicesPage::isAnimating() const
{
    return m_barsAnimation.state() == QAbstractAnimation::Running ||
           m_overlayAnimation.state() == QAbstractAnimation::Running;
}

void ServicesPage::refresh()
{
    // Rebuilt when the sections, the preferences or the theme change.
    Services *services = Provider::of<Services>(this, false);
    if (!services)
        services = &Services::instance();
    if (services != m_services) {
        if (m_services)
            disconnect(m_services, nullptr, this, nullptr);
        m_services = services;
        connect(services, &Services::changed, this, &ServicesPage::servicesChange);
    }
    Settings *settings = Provider::of<Settings>(this, false);
    if (settings != m_settings) {
        if (m_settings)
            disconnect(m_settings, nullptr, this, nullptr);
        m_settings = settings;
        // The avatar menu shows what the preferences say at the moment it is built.
        if (settings)
            connect(settings, &Settings::changed, this, [this] {
                if (m_menu && m_menu->value() == MenuType::avatar)
                    m_menu->forceValue(MenuType::avatar);
            });
    }
    servicesChange();
    rollupChange();
}

void ServicesPage::servicesChange()
{
    if (!m_services)
        return;
    m_button->setSection(m_services->current());
    m_button->setCount(m_services->redCount());
    showSectionPage();
    const double target = m_services->showServices() ? 1.0 : 0.0;
    const bool running = m_overlayAnimation.state() == QAbstractAnimation::Running;
    const double heading = running ? m_overlayAnimation.endValue().toDouble() : m_overlayValue;
    if (heading == target)
        return;
    if (!isVisible()) {
        m_overlayAnimation.stop();
        setOverlayValue(target);
        return;
    }
    m_overlayAnimation.stop();
    m_overlayAnimation.setStartValue(m_overlayValue);
    m_overlayAnimation.setEndValue(target);
    m_overlayAnimation.start();
}

void ServicesPage::setOverlayValue(double g)
{
    m_overlayValue = g;
    m_button->setOverlay(g);
    // The coming grid covers the page a menu or drawer belongs to, also one a late tap opened
    // during the fade: left open, it would stay open unseen and the next press of a menu
    // button would only close it.
    if (g > 0 && m_services && m_services->showServices() && m_menu &&
        m_menu->value() != MenuType::none)
        m_menu->setValue(MenuType::none);
    if (g > 0 && !m_overlay) {
        m_overlay = new ServicesOverlay(QMargins(), m_body);
        m_overlay->setObjectName(QStringLiteral("servicesOverlay"));
        // Made last, it stands under the services button all the same.
        TabOrder::move(m_button->previousInFocusChain(), m_overlay);
        m_overlay->show();
    } else if (g <= 0 && m_overlay) {
        // It ends its fade under the pointer that closed it.
        RetiredViews::retire(m_overlay.data());
        m_overlay = nullptr;
    }
    if (m_overlay) {
        if (g < 1) {
            auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_overlay->graphicsEffect());
            if (!effect) {
                effect = new QGraphicsOpacityEffect(m_overlay);
                m_overlay->setGraphicsEffect(effect);
            }
            effect->setOpacity(g);
        } else {
            m_overlay->setGraphicsEffect(nullptr);
        }
    }
    // The bars and the section page are not part of the page under the full overlay.
    m_barsArea->setVisible(g < 1);
    m_sectionHost->setVisible(g < 1);
    layOutBody();
}

void ServicesPage::rollupChange()
{
    adoptServiceBar();
    const double height = m_rollup->height();
    const double target = height > 0 ? m_rollup->curHeight() / height : 1.0;
    m_menuOverlay->setTitleBarInfo(titleBarInfo());
    m_sideMenu->setTitleBarInfo(titleBarInfo());
    const bool running = m_barsAnimation.state() == QAbstractAnimation::Running;
    const double heading = running ? m_barsAnimation.endValue().toDouble() : m_barsFraction;
    if (heading != target) {
        if (!isVisible()) {
            m_barsAnimation.stop();
            m_barsFraction = target;
        } else {
            m_barsAnimation.stop();
            m_barsAnimation.setStartValue(m_barsFraction);
            m_barsAnimation.setEndValue(target);
            m_barsAnimation.start();
        }
    }
    layOutBody();
}

void ServicesPage::adoptServiceBar()
{
    QWidget *bar = m_rollup->serviceBar();
    if (bar != m_serviceBar) {
        LentViews::giveBack(m_serviceBar, m_barsArea);
        m_serviceBar = bar;
    }
    if (bar && !LentViews::holds(m_barsArea, bar) && LentViews::borrow(bar, m_barsArea, this)) {
        // Lent after the page was made, the bar would come last by the keyboard: it stands
        // right below the filter bar, and Tab goes there (the bar orders its own parts as it
        // shows).
        TabOrder::follow(TabOrder::lastOf(m_filterBar), {bar});
        bar->show();
    }
}

void ServicesPage::menuChange()
{
    const bool side = m_menu && MenuTypes::isSideMenu(m_menu->value());
    m_sideMenu->setVisible(side);
    m_drawerCatcher->setVisible(side);
    layOutInner();
}

void ServicesPage::closeMenu()
{
    if (m_menu)
        m_menu->setValue(MenuType::none);
}

void ServicesPage::showSectionPage()
{
    if (!m_services)
        return;
    ServiceBase *service = ServiceExtras::service(m_services->current());
    QWidget *page = service ? service->page().widget() : nullptr;
    if (page != m_sectionPage) {
        LentViews::giveBack(m_sectionPage, m_sectionHost);
        m_sectionPage = page;
    }
    // The page stays where it is while another services page shows it over this one; this one
    // takes it back when it shows again.
    if (page && !LentViews::holds(m_sectionHost, page) &&
        LentViews::borrow(page, m_sectionHost, this)) {
        m_sectionHost->layout()->addWidget(page);
        // Lent after this page was made, it would come after everything by the keyboard: it
        // stands below the bars, and keeps the order it has within itself (its cards as they
        // stand).
        TabOrder::move(m_sectionHost, page);
        page->show();
    }
}

void ServicesPage::showEvent(QShowEvent *event)
{
    WatchingWidget::showEvent(event);
    // Back from a services page that was shown over this one: it borrowed the section's page
    // and bars, which this one shows again. Only a page its service still has: this page shows
    // for a moment on the way out of a session too (the sign-out), when a page made anew would
    // belong to no session.
    ServiceBase *service = m_services ? ServiceExtras::service(m_services->current()) : nullptr;
    if (m_sectionPage && service && service->page().existing() == m_sectionPage)
        showSectionPage();
    rollupChange();
}

bool ServicesPage::back()
{
    // An open pop-up menu or side drawer goes first, as a click beside it would close it.
    if (m_menu && m_menu->value() != MenuType::none) {
        m_menu->setValue(MenuType::none);
        return true;
    }
    if (!m_services || !m_services->showServices())
        return false;
    m_services->setShowServices(false);
    return true;
}

void ServicesPage::layOutInner()
{
    const QRect area = m_inner->rect();
    m_body->setGeometry(area);
    if (m_sideMenu->isVisible()) {
        const int width = std::min(area.width(), m_sideMenu->sizeHint().width());
        m_sideMenu->setGeometry(area.right() + 1 - width, area.top(), width, area.height());
        m_drawerCatcher->setGeometry(area.left(), area.top(), area.width() - width, area.height());
        m_drawerCatcher->raise();
        m_sideMenu->raise();
    }
}

void ServicesPage::layOutBody()
{
    const int width = m_body->width();
    const int height = m_body->height();
    const double full = m_rollup->height();
    const double visible = m_barsFraction * full;
    const double offset = visible - full;
    const int barsHeight = int(std::round(std::max(0.0, visible)));
    m_barsArea->setGeometry(0, 0, width, barsHeight);
    const double filterHeight = m_rollup->filterBarHeight();
    if (QWidget *filter = m_rollup->filterBar())
        filter->setGeometry(0, int(std::round(offset)), width, int(filterHeight));
    if (QWidget *bar = m_rollup->serviceBar())
        bar->setGeometry(0, int(std::round(filterHeight + offset)), width,
                         int(std::round(m_rollup->serviceBarHeight())));
    m_sectionHost->setGeometry(0, barsHeight, width, std::max(0, height - barsHeight));
    if (m_overlay) {
        m_overlay->setGeometry(0, 0, width, height);
        m_overlay->raise();
    }
    m_button->move(width - buttonMargin - ServicesButton::box,
                   height - buttonMargin - ServicesButton::box);
    m_button->raise();
}

bool ServicesPage::isBackEvent(QObject *watched, QEvent *event) const
{
    if (!BackEvent::is(event) || !isVisible())
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target)
        return false;
    // Only what happens in this page, or in its window while nothing there has focus; never
    // while a dialog is open (Esc is the dialog's).
    if (target != window() && !isAncestorOf(target) && target != this)
        return false;
    if (const DialogHost *host = DialogHost::of(this); host && host->topDialog())
        return false;
    return true;
}

bool ServicesPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_inner)
            layOutInner();
        else if (watched == m_body)
            layOutBody();
        return false;
    }
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) &&
        isBackEvent(watched, event) && back()) {
        event->accept();
        return true;
    }
    return false;
}

QWidget *ServicesPage::serviceMenu(QWidget *, MMenuController &menu, const TitleBarInfo &info)
{
    if (menu.value() != MenuType::avatar)
        return nullptr;
    QPointer<MMenuController> controller(&menu);
    QPointer<ServicesPage> self(this);
    auto closeThen = [controller](std::function<void()> then) {
        return [controller, then = std::move(then)] {
            if (controller)
                controller->setValue(MenuType::none);
            then();
        };
    };
    auto *column = new QWidget;
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    Settings *settings = m_settings ? m_settings.data() : &Settings::instance();
    if (settings->showToolbox()) {
        rows->addWidget(new MenuIconRow(servicesMenuPicture(IconsLarge::toolbox().svg()),
                                        QStringLiteral("Toolbox"), closeThen([] {
                                            if (const auto navigator = Navigator::instance())
                                                navigator->push(ToolboxRoute());
                                        }),
                                        PillBoxState::off));
    }
    rows->addWidget(new MenuIconRow(
        servicesMenuPicture(IconsLarge::cog().svg()), QStringLiteral("Settings"), closeThen([] {
            if (const auto navigator = Navigator::instance())
                navigator->push(Route{
                    QStringLiteral("SettingsRoute"), QStringLiteral("/settings"), {}, {}, {}, {}});
        }),
        PillBoxState::off));
    rows->addWidget(new MenuSeperator);
    rows->addWidget(new MenuIconRow(servicesMenuPicture(IconsSmall::signOut().svg()),
                                    QStringLiteral("Sign out"), closeThen([self] {
                                        // Asked from inside the page frame, whose text scale
                                        // the question takes.
                                        if (self)
                                            detached(SignOutQuestion::ask(self->m_inner),
                                                     QStringLiteral("Asking to sign out"));
                                    }),
                                    PillBoxState::off));
    return new Positioned({.top = int(info.top), .right = 10},
                          new Menu(column, QMargins(12, 12, 12, 12), false));
}
