/*
 * Watches the application's events and consumes a back request only when there was a menu to close
 * or the router could pop; anything declined goes on to its usual receiver.
 */
#include "router/page_back_keys.h"

#include "widgets/controllers/menu_controller.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/view/back_event.h"

#include <QApplication>
#include <QWidget>

PageBackKeys::PageBackKeys(QWidget *view, std::function<bool()> canPop, std::function<void()> pop,
                           QObject *parent)
    : QObject(parent), m_view(view), m_canPop(std::move(canPop)), m_pop(std::move(pop))
{
    qApp->installEventFilter(this);
}

PageBackKeys::~PageBackKeys()
{
    // qApp is null once the application object is gone, which may happen before this object is
    // destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool PageBackKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (!BackEvent::is(event) || !m_view || !m_view->isVisible() || !watched->isWidgetType())
        return false;
    // The same event travels up from a view that leaves it to its parents; only views of the
    // router's window count.
    if (static_cast<QWidget *>(watched)->window() != m_view->window())
        return false;
    if (const DialogHost *host = DialogHost::of(m_view); host && host->topDialog())
        return false;
    if (!goBack())
        return false;
    event->accept();
    return true;
}

bool PageBackKeys::goBack()
{
    // One request does one thing: with a menu open over two stacked pages, the first closes the
    // menu and the second pops.
    if (MMenuController *menu = MMenuController::of(m_view, false);
        menu && menu->value() != MenuType::none) {
        menu->setValue(MenuType::none);
        return true;
    }
    if (!m_canPop || !m_canPop())
        return false;
    if (m_pop)
        m_pop();
    return true;
}
