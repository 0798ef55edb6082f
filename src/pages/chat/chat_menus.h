#pragma once

#include "widgets/controllers/chat_page_controller.h"
#include "widgets/controllers/chat_page_menu.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>

#include <functional>

class ChatPageController;
class FocusTrap;
#include <QAbstractScrollArea>

// The pop-up menus of a chat page, laid over the whole body below the top bar. What shows
// follows the page controller's `menu`: nothing; the channel's action menu (`top`, five rows
// not yet offered, all greyed); the input line's attach menu (`service`, "Upload File"); or
// the busy card while the file dialog opens (`loading`).
//
// While a menu shows, the rest of the layer catches the pointer: a tap anywhere outside the
// card closes the menu and reaches nothing below; a drag (or the wheel) still scrolls the
// message list below (`setScrollTarget`). The keyboard goes into the open menu and stays there
// until it closes (`FocusTrap`: Esc closes it), then goes back to the control that opened it.
class ChatMenus : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int topMenuTop = 44;
    static constexpr int topMenuRight = 40;
    static constexpr int serviceMenuBottom = 44;
    // How far the pointer moves before a press on the layer counts as a drag.
    static constexpr int dragSlop = 4;

    ChatMenus(ChatPageController *controller, std::function<void()> onUpload,
              QWidget *parent = nullptr);

    // The view of the open menu (placed in the layer), or null.
    QWidget *menuView() const { return m_menu; }
    // The card of the open menu, or null.
    QWidget *menuCard() const { return m_card; }
    void setScrollTarget(QAbstractScrollArea *list) { m_scrollTarget = list; }
    FocusTrap *focusTrap() const { return m_trap; }

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QWidget *buildMenu(ChatPageMenu menu);
    void place();
    bool onCard(const QPointF &position) const;

    QPointer<ChatPageController> m_controller;
    std::function<void()> m_onUpload;
    QPointer<QAbstractScrollArea> m_scrollTarget;
    ChatPageMenu m_shown = ChatPageMenu::none;
    QPointer<QWidget> m_menu;
    QPointer<QWidget> m_card;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_pressOnCard = false;
    QPointF m_pressAt;
    int m_pressScroll = 0;
    FocusTrap *m_trap;
};
