#include "pages/services/services_side_menu.h"

#include "widgets/controllers/menu_controller.h"
#include "widgets/view/retired_views.h"

ServicesSideMenu::ServicesSideMenu(TitleBarInfo info, QWidget *parent)
    : WatchingWidget(parent), m_info(info)
{}

void ServicesSideMenu::setTitleBarInfo(const TitleBarInfo &info)
{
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
    RetiredViews::retire(m_view.data());
    m_view = nullptr;
    MMenuController *menu = MMenuController::of(this);
    if (menu)
        m_view = menu->getSideMenu(this, m_info);
    if (m_view) {
        m_view->setParent(this);
        m_view->setGeometry(rect());
        m_view->show();
    }
    updateGeometry();
    Q_EMIT viewChanged();
}

void ServicesSideMenu::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    if (m_view)
        m_view->setGeometry(rect());
}
