#include "widgets/controllers/menu_overlay.h"

#include "widgets/controllers/menu_controller.h"
#include "widgets/general/layout/positioned.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/retired_views.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// Fills the layer under the menu view and closes the open menu when a click on it ends.
class MenuOverlayCatcher : public QWidget
{
public:
    explicit MenuOverlayCatcher(QWidget *layer) : QWidget(layer), m_layer(layer) {}

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // Looked up without listening: the layer listens already.
        if (MMenuController *controller = MMenuController::of(m_layer, false))
            controller->setValue(MenuType::none);
    }

private:
    QWidget *m_layer;
};

} // namespace

MenuOverlay::MenuOverlay(TitleBarInfo info, QWidget *parent)
    : WatchingWidget(parent), m_info(info), m_catcher(new MenuOverlayCatcher(this)),
      m_trap(new FocusTrap(this, [this] {
          if (MMenuController *controller = MMenuController::of(this, false))
              controller->setValue(MenuType::none);
      }))
{
    m_catcher->hide();
    // Closed, the layer lets every pointer through to the page.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void MenuOverlay::setTitleBarInfo(const TitleBarInfo &info)
{
    if (info == m_info)
        return;
    m_info = info;
    watcher().markDirty();
}

void MenuOverlay::refresh()
{
    MMenuController *controller = MMenuController::of(this);
    QWidget *view = nullptr;
    const MenuType open = controller ? controller->value() : MenuType::none;
    if (open != MenuType::none)
        view = controller->getMenuOverlay(this, m_info);
    showMenu(view);
    // A pop-up menu that no page draws (its page has gone, say) is closed rather than left
    // open unseen, where it would swallow the next toggle of any menu. Side menus are drawn by
    // the services page's drawer, not here.
    if (open != MenuType::none && !view && !MenuTypes::isSideMenu(open))
        controller->setValue(MenuType::none);
}

void MenuOverlay::showMenu(QWidget *view)
{
    // Closing: the keyboard goes back to the opener before the menu hides.
    if (!view)
        m_trap->leave();
    RetiredViews::retire(m_menu);
    m_menu = view;
    const bool open = view != nullptr;
    setAttribute(Qt::WA_TransparentForMouseEvents, !open);
    m_catcher->setVisible(open);
    if (!open)
        return;
    m_catcher->setGeometry(rect());
    view->setParent(this);
    Positioned::place(view, size());
    view->show();
    view->raise();
    m_trap->enter(view);
}

bool MenuOverlay::event(QEvent *event)
{
    // The layer has no layout of its own: a menu whose preferred size changed asks it.
    if (event->type() == QEvent::LayoutRequest && m_menu)
        Positioned::place(m_menu, size());
    return WatchingWidget::event(event);
}

void MenuOverlay::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    m_catcher->setGeometry(rect());
    if (m_menu)
        Positioned::place(m_menu, size());
}

// What the menu view leaves unhandled ends here instead of reaching the page's own parents.
void MenuOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void MenuOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void MenuOverlay::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void MenuOverlay::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void MenuOverlay::wheelEvent(QWheelEvent *event)
{
    event->accept();
}
