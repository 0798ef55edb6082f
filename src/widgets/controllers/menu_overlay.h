#pragma once

#include "widgets/controllers/title_bar_info.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>

class FocusTrap;
class MMenuController;

// The menu layer that the page frame lays over the page. While a menu is open and a builder
// draws it (`MMenuController::getMenuOverlay`), the layer shows that view over an invisible
// catcher that fills the layer: clicks on the menu reach the menu; a click anywhere else only
// closes the menu and reaches nothing below. With no menu open, or none drawn, the layer is
// not there for the pointer and the page below works as usual; an open pop-up menu that no
// builder draws is closed.
//
// The menu view is asked again whenever the controller notifies or the theme changes; it is
// placed as a `Positioned` says (others stand at the top left at their preferred size), and
// placed again when its preferred size changes (a menu that scrolls, once its bar shows).
//
// The keyboard goes into the menu that opens and stays there until it closes (`FocusTrap`: Esc
// closes it), then goes back to the control that opened it.
class MenuOverlay : public WatchingWidget
{
    Q_OBJECT
public:
    explicit MenuOverlay(TitleBarInfo info = {}, QWidget *parent = nullptr);

    const TitleBarInfo &titleBarInfo() const { return m_info; }
    // Menus are asked again with the new bars.
    void setTitleBarInfo(const TitleBarInfo &info);

    // The view of the open menu, or null.
    QWidget *menuView() const { return m_menu; }
    // The layer catches the pointer: a menu is shown.
    bool isCatching() const { return m_menu != nullptr; }
    FocusTrap *focusTrap() const { return m_trap; }

protected:
    bool event(QEvent *event) override;
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void showMenu(QWidget *view);

    TitleBarInfo m_info;
    QWidget *m_catcher;
    QPointer<QWidget> m_menu;
    FocusTrap *m_trap;
};
