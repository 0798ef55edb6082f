/*
 * Swaps the drawer's view for the one the menu controller builds for the open menu, and moves the
 * keyboard along with it. A new title bar info and a base-class refresh both end in `refresh`,
 * which retires the old view before it adopts the next.
 */
#include "pages/services/services_side_menu.h"

#include "widgets/controllers/menu_controller.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/retired_views.h"

ServicesSideMenu::ServicesSideMenu(TitleBarInfo info, QWidget *parent)
    : WatchingWidget(parent), m_info(info), m_trap(new FocusTrap(this, [this] {
          if (MMenuController *menu = MMenuController::of(this, false))
              menu->setValue(MenuType::none);
      }))
{}

void ServicesSideMenu::setTitleBarInfo(const TitleBarInfo &info)
{
    // An equal info stops here, so repeating it does not replace the view the user is working in.
    if (info == m_info)
        return;
    m_info = info;
    refresh();
}

QSize ServicesSideMenu::sizeHint() const
{
    return m_view ? m_view->sizeHint() : QSize(0, 0);
}

void ServicesSideMenu::refresh()
{
    MMenuController *menu = MMenuController::of(this);
    QWidget *view = menu ? menu->getSideMenu(this, m_info) : nullptr;
    // Closing: the keyboard goes back to the opener before the drawer hides.
    if (!view)
        m_trap->leave();
    RetiredViews::retire(m_view.data());
    m_view = view;
    if (m_view) {
        m_view->setParent(this);
        m_view->setGeometry(rect());
        m_view->show();
    }
    updateGeometry();
    Q_EMIT viewChanged();
    // Comes after `viewChanged`, so its direct listeners have run before the keyboard enters.
    if (m_view)
        m_trap->enter(m_view);
}

void ServicesSideMenu::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    if (m_view)
        m_view->setGeometry(rect());
}
