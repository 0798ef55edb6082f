#include "widgets/view/held_keys.h"

#include "widgets/view/retired_views.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Whether `widget` is a retired view or lies inside one.
bool inRetired(const QWidget *widget)
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        if (RetiredViews::isRetired(at))
            return true;
    }
    return false;
}

// The control with the focus when it is one of the build, not a retired one.
QWidget *liveFocus()
{
    QWidget *focus = QApplication::focusWidget();
    return focus && !inRetired(focus) ? focus : nullptr;
}

// The application's event filter while keys are held. It is installed anew at each hand-over,
// so it sees the keys before the filters of the views (a drawer's Esc, a menu's Tab).
class KeyHolder : public QObject
{
public:
    static KeyHolder &instance()
    {
        static QPointer<KeyHolder> holder;
        if (!holder)
            holder = new KeyHolder(qApp);
        return *holder;
    }

    void begin(QWidget *window, HeldKeys::Counterpart isCounterpart)
    {
        if (window && !m_windows.contains(window))
            m_windows.append(window);
        if (isCounterpart)
            m_counterparts.push_back(std::move(isCounterpart));
        ++m_pending;
        qApp->installEventFilter(this);
    }

    void end()
    {
        if (m_pending > 0)
            --m_pending;
        if (m_pending > 0)
            return;
        QWidget *target = liveFocus();
        if (target && isCounterpart(target))
            giveTo(target);
        else
            m_held.clear();
        m_windows.clear();
        m_counterparts.clear();
        qApp->removeEventFilter(this);
    }

    bool isHolding() const { return m_pending > 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_replaying ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) ||
            !watched->isWidgetType())
            return false;
        auto *receiver = static_cast<QWidget *>(watched);
        if (QWidget *focus = liveFocus()) {
            if (!isCounterpart(focus)) {
                // The focus went elsewhere: what was typed into the old control is for no
                // other, neither what was held nor a key still queued for it.
                m_held.clear();
                return inRetired(receiver);
            }
            // The old control's counterpart has the focus: what was held goes to it first.
            giveTo(focus);
            // A key queued for the old control before it went is the new one's.
            if (inRetired(receiver)) {
                replay(focus, static_cast<QKeyEvent *>(event));
                return true;
            }
            return false;
        }
        if (!m_pending)
            return false;
        const bool forWindow = receiver->isWindow() && m_windows.contains(receiver);
        if (!forWindow && !inRetired(receiver))
            return false;
        m_held.emplace_back(static_cast<QKeyEvent *>(event->clone()));
        return true;
    }

private:
    explicit KeyHolder(QObject *parent) : QObject(parent) {}

    bool isCounterpart(const QWidget *control) const
    {
        return std::any_of(m_counterparts.cbegin(), m_counterparts.cend(),
                           [control](const HeldKeys::Counterpart &is) { return is(control); });
    }

    void giveTo(QWidget *target)
    {
        std::vector<std::unique_ptr<QKeyEvent>> held;
        held.swap(m_held);
        const QPointer<QWidget> to(target);
        for (const std::unique_ptr<QKeyEvent> &key : held) {
            if (!to)
                return;
            replay(to, key.get());
        }
    }

    void replay(QWidget *target, QKeyEvent *key)
    {
        std::unique_ptr<QKeyEvent> copy(static_cast<QKeyEvent *>(key->clone()));
        const bool was = m_replaying;
        m_replaying = true;
        QApplication::sendEvent(target, copy.get());
        m_replaying = was;
    }

    int m_pending = 0;
    QList<QPointer<QWidget>> m_windows;
    std::vector<HeldKeys::Counterpart> m_counterparts;
    std::vector<std::unique_ptr<QKeyEvent>> m_held;
    bool m_replaying = false;
};

} // namespace

void HeldKeys::begin(QWidget *window, Counterpart isCounterpart)
{
    KeyHolder::instance().begin(window, std::move(isCounterpart));
}

void HeldKeys::end()
{
    KeyHolder::instance().end();
}

bool HeldKeys::isHolding()
{
    return KeyHolder::instance().isHolding();
}
