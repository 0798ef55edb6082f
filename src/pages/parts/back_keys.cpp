/*
 * Listens to the whole application for a request to go back and hands it to the page's action.
 * `eventFilter` asks in turn whether the event is such a request, whether it concerns the page and
 * whether the action went back; the first no lets the event travel on untouched. `popRoute` fits
 * as that action, since it too answers whether it went back.
 */
#include "pages/parts/back_keys.h"

#include "framework/navigator.h"
#include "widgets/dialogs/dialog_host.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

BackKeys::BackKeys(QWidget *page, std::function<bool()> onBack)
    : QObject(page), m_page(page), m_onBack(std::move(onBack))
{
    // Key presses go to the focused view and mouse presses to the one under the pointer, both
    // possibly outside the page's own views: only the application sees them all.
    qApp->installEventFilter(this);
}

BackKeys::~BackKeys()
{
    qApp->removeEventFilter(this);
}

bool BackKeys::isBackEvent(const QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        return key->key() == Qt::Key_Escape || key->key() == Qt::Key_Back ||
               (key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier);
    }
    if (event->type() == QEvent::MouseButtonPress)
        return static_cast<const QMouseEvent *>(event)->button() == Qt::BackButton;
    return false;
}

bool BackKeys::popRoute()
{
    const auto navigator = Navigator::instance();
    if (!navigator || !navigator->canPop())
        return false;
    navigator->pop();
    return true;
}

bool BackKeys::concernsPage(QObject *watched) const
{
    // The guarded pointer is null once the page is gone.
    if (!m_page || !m_page->isVisible())
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target)
        return false;
    // The window itself counts because a key press goes there while no view has focus.
    if (target != m_page->window() && target != m_page && !m_page->isAncestorOf(target))
        return false;
    if (const DialogHost *host = DialogHost::of(m_page); host && host->topDialog())
        return false;
    return true;
}

bool BackKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (!isBackEvent(event) || !concernsPage(watched) || !m_onBack)
        return false;
    if (!m_onBack())
        return false;
    // Returning true also keeps the event from the view it was sent to.
    event->accept();
    return true;
}
