/*
 * Keeps how far the bars are rolled up and tells listeners when that changes. Scroll notifications
 * reach `onMove`, which shifts the offset during a drag and snaps it fully open or closed
 * afterwards; focus and key events caught by an application-wide filter reach `down`, which opens
 * the bars. Both call `followKeyboard` after setting the offset, so the filter stays installed
 * only while something is rolled away. The bars are held by `QPointer`, so a deleted bar counts as
 * absent, with height 0.
 */
#include "widgets/controllers/rollup_controller.h"

#include "widgets/view/provider.h"

#include <QCoreApplication>
#include <QFocusEvent>

#include <algorithm>

namespace {

// A bar of fixed height counts with that height, any other with its preferred one.
double rollupBarHeight(const QWidget *bar)
{
    if (!bar)
        return 0;
    if (bar->minimumHeight() == bar->maximumHeight())
        return bar->maximumHeight();
    // An invalid size hint has height -1, which would otherwise subtract from the total.
    return std::max(0, bar->sizeHint().height());
}

} // namespace

RollupController::RollupController(QObject *parent) : SafeChangeNotifier(parent) {}

RollupController::~RollupController()
{
    // The application object may already be gone when the controller is destroyed.
    if (m_followingKeyboard && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool RollupController::inBars(const QObject *widget) const
{
    if (!widget || !widget->isWidgetType())
        return false;
    const auto *view = static_cast<const QWidget *>(widget);
    for (const QWidget *bar : {m_filterBar.data(), m_serviceBar.data()}) {
        if (bar && (bar == view || bar->isAncestorOf(view)))
            return true;
    }
    return false;
}

void RollupController::followKeyboard()
{
    // Only while rolled: the application's every event passes the filter.
    const bool follow = m_offset > 0 && !m_disposed;
    QCoreApplication *app = QCoreApplication::instance();
    if (follow == m_followingKeyboard || !app)
        return;
    m_followingKeyboard = follow;
    if (follow)
        app->installEventFilter(this);
    else
        app->removeEventFilter(this);
}

bool RollupController::eventFilter(QObject *watched, QEvent *event)
{
    const bool keyboard =
        event->type() == QEvent::KeyPress ||
        (event->type() == QEvent::FocusIn &&
         static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason);
    if (keyboard && m_offset > 0 && inBars(watched))
        down(true);
    // The event is not consumed, so the key or focus still reaches the control.
    return false;
}

double RollupController::filterBarHeight() const
{
    return rollupBarHeight(m_filterBar);
}

double RollupController::serviceBarHeight() const
{
    return rollupBarHeight(m_serviceBar);
}

RollupController *RollupController::of(QWidget *view, bool listen)
{
    return Provider::of<RollupController>(view, listen);
}

bool RollupController::setFilterBar(QWidget *bar)
{
    // Null passes this check even when no bar is held, so it notifies again; `setServiceBar`
    // treats two absent bars as equal.
    if (m_filterBar && m_filterBar == bar)
        return false;
    m_filterBar = bar;
    notifyNow();
    return true;
}

bool RollupController::setFilterBarButtons(Buttons buttons)
{
    if (buttons == m_filterBarButtons)
        return false;
    m_filterBarButtons = std::move(buttons);
    notifyAfterFrame();
    return true;
}

bool RollupController::clearFilterBarButtons(const Buttons &buttons)
{
    if (buttons == m_filterBarButtons && m_filterBarButtons) {
        m_filterBarButtons.reset();
        notifyAfterFrame();
    }
    return false;
}

bool RollupController::setServiceBar(QWidget *bar)
{
    if (bar == m_serviceBar.data())
        return false;
    m_serviceBar = bar;
    notifyAfterFrame();
    return true;
}

bool RollupController::clearServiceBar(QWidget *bar)
{
    if (!bar || !m_serviceBar || bar != m_serviceBar.data())
        return false;
    m_serviceBar = nullptr;
    notifyAfterFrame();
    return true;
}

void RollupController::down(bool notify)
{
    const bool wasOpen = m_offset == 0;
    // With the last movement forgotten, a drag that ends now snaps open: `onMove(false, 0)` closes
    // only after a negative one.
    m_lastDelta = 0;
    m_offset = 0;
    followKeyboard();
    if (notify && !wasOpen)
        notifyNow();
}

bool RollupController::onNotification(const ScrollNotification &notification)
{
    switch (notification.kind) {
    case ScrollNotification::Kind::update:
        if (notification.dragDelta) {
            m_dragging = true;
            onMove(true, *notification.dragDelta);
        } else if (m_dragging) {
            // The list coasts on by itself: the drag is over.
            onMove(false, 0);
            // Cleared so that further coasting updates and the final `end` do not snap again.
            m_dragging = false;
        }
        break;
    case ScrollNotification::Kind::end:
        if (m_dragging) {
            m_dragging = false;
            onMove(false, 0);
        }
        break;
    case ScrollNotification::Kind::start:
    case ScrollNotification::Kind::other:
        break;
    }
    return false;
}

void RollupController::onMove(bool dragging, double delta)
{
    const double old = m_offset;
    if (dragging) {
        // An upward drag (negative) rolls the bars up.
        m_offset = old - delta;
        m_lastDelta = delta;
    } else {
        // With bars 100 high, a drag of -30 from open gives offset 30, and its release gives 100
        // here; had the last update been +5, it would give 0.
        m_offset = m_lastDelta < 0 ? height() : 0;
    }
    // The inner max keeps the upper bound from falling below 0, which `std::clamp` does not allow.
    m_offset = std::clamp(m_offset, 0.0, std::max(0.0, height()));
    followKeyboard();
    if (m_offset != old)
        notifyNow();
}

void RollupController::dispose()
{
    // Set first, so that `followKeyboard` sees it and removes the filter even while the bars are
    // rolled up.
    m_disposed = true;
    followKeyboard();
    // destroyed() still goes out; nothing else does.
    blockSignals(true);
}

void RollupController::notifyNow()
{
    if (!m_disposed)
        notifyListeners();
}

void RollupController::notifyAfterFrame()
{
    if (!m_disposed)
        safeNotify();
}
