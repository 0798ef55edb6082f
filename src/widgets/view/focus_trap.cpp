#include "widgets/view/focus_trap.h"

#include "widgets/view/accessible_control.h"
#include "widgets/view/arrow_group.h"
#include "widgets/view/back_event.h"
#include "widgets/view/page_focus.h"
#include "widgets/view/retired_views.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScrollArea>

namespace {

const char *const focusStartProperty = "corvaneFocusStart";

bool trapWithin(const QWidget *area, const QWidget *widget)
{
    return area && widget && (area == widget || area->isAncestorOf(widget));
}

// The controls under `parent` in the order the views stand in the tree: a menu's rows in the
// order they were laid out, whenever each was made (the window's tab chain has those made last
// at its end: a drawer's rows built anew after the line below them). Hidden views, and views a
// pager keeps out of sight, are passed over with what they hold.
void collectControls(const QWidget *parent, const QWidget *area, QList<QWidget *> &controls)
{
    const auto *holder = dynamic_cast<const AccessibleControl *>(parent);
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow() || !widget->isVisibleTo(area) ||
            (holder && !holder->accessibleChildShown(widget)))
            continue;
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->focusProxy())
            controls.append(widget);
        collectControls(widget, area, controls);
    }
}

// Lays out at once what waits to be laid out from `top` down to `control`'s parent.
void layOutDown(QWidget *top, const QWidget *control)
{
    QList<QWidget *> views;
    for (QWidget *at = control->parentWidget(); at; at = at->parentWidget()) {
        views.prepend(at);
        if (at == top)
            break;
    }
    if (views.value(0) != top)
        return;
    for (QWidget *view : std::as_const(views)) {
        if (QLayout *layout = view->layout())
            layout->activate();
    }
}

// Gives a control that is not shown yet the focus once it shows, when nothing else took the
// focus meanwhile. When the control goes before it shows, the page given (if any) is entered
// again, when nothing else took the focus meanwhile.
class FocusWhenShown : public QObject
{
public:
    FocusWhenShown(QWidget *control, Qt::FocusReason reason, QWidget *page)
        : QObject(control), m_reason(reason), m_focusThen(QApplication::focusWidget()), m_page(page)
    {
        control->installEventFilter(this);
    }
    ~FocusWhenShown() override
    {
        if (!m_shown && m_page && !QCoreApplication::closingDown() && nothingTookIt())
            PageFocus::enter(m_page);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        watched->removeEventFilter(this);
        m_shown = true;
        if (nothingTookIt())
            FocusTrap::focus(static_cast<QWidget *>(watched), m_reason);
        deleteLater();
        return false;
    }

private:
    bool nothingTookIt() const
    {
        QWidget *now = QApplication::focusWidget();
        return !now || now == m_focusThen;
    }

    Qt::FocusReason m_reason;
    QPointer<QWidget> m_focusThen;
    QPointer<QWidget> m_page;
    bool m_shown = false;
};

} // namespace

// Hears every key press and pointer press of the application: it notes which came last (so a
// menu opened by the keyboard shows where the focus went) and what the pointer pressed (the
// opener of a menu opened by a click), and hands the keys for an open trap's controls to it.
class FocusTrapKeys : public QObject
{
public:
    static FocusTrapKeys &instance()
    {
        // Made with the first trap and kept for the application's life.
        static QPointer<FocusTrapKeys> keys;
        if (!keys) {
            keys = new FocusTrapKeys(qApp);
            qApp->installEventFilter(keys);
        }
        return *keys;
    }

    void opened(FocusTrap *trap)
    {
        m_open.removeAll(trap);
        m_open.append(trap);
    }
    void closed(FocusTrap *trap) { m_open.removeAll(trap); }

    // The open trap (the newest first) whose menu holds `widget`.
    FocusTrap *holding(const QWidget *widget) const
    {
        for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
            FocusTrap *trap = m_open.at(i);
            if (trap && trap->holds(widget))
                return trap;
        }
        return nullptr;
    }

    // Whether a trap opened after `trap` holds `widget` (a dialog asked from a drawer).
    bool newerHolding(const FocusTrap *trap, const QWidget *widget) const
    {
        for (qsizetype i = m_open.size() - 1; i >= 0 && m_open.at(i) != trap; --i) {
            if (m_open.at(i) && m_open.at(i)->holds(widget))
                return true;
        }
        return false;
    }

    qsizetype openCount() const { return m_open.size(); }
    bool keyLast() const { return m_keyLast; }
    QWidget *pressed() const { return m_pressed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            m_keyLast = false;
            if (watched->isWidgetType()) {
                m_pressed = static_cast<QWidget *>(watched);
                followPress(m_pressed);
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        // Noted also as the key reaches the window, before any view's filter (a page's that
        // closes its menu on Esc) can take it on its way to the control.
        m_keyLast = true;
        if (!watched->isWidgetType())
            return false;
        // A key the focused control leaves is sent to its parents too: it is looked at once,
        // for the control it was meant for (the window while nothing has the focus).
        auto *receiver = static_cast<QWidget *>(watched);
        const QWidget *focus = QApplication::focusWidget();
        if (focus ? receiver != focus : !receiver->isWindow())
            return false;
        for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
            const QPointer<FocusTrap> trap = m_open.at(i);
            if (trap && trap->handleKey(receiver, static_cast<QKeyEvent *>(event)))
                return true;
        }
        // The grids and lists of a page.
        return focus && ArrowGroup::takeKey(receiver, static_cast<QKeyEvent *>(event));
    }

private:
    explicit FocusTrapKeys(QObject *parent) : QObject(parent) {}

    // A control of an open menu pressed with the pointer takes the keyboard too, as a menu's
    // item under the pointer is its current one: a row chosen by a click that builds the menu
    // anew keeps the focus (and the menu its place), not the row the keyboard started on.
    void followPress(QWidget *pressed) const
    {
        const FocusTrap *trap = holding(pressed);
        if (!trap)
            return;
        for (QWidget *at = pressed; at && trapWithin(trap->area(), at); at = at->parentWidget()) {
            if ((at->focusPolicy() & Qt::TabFocus) && at->isEnabled()) {
                if (!at->hasFocus())
                    at->setFocus(Qt::MouseFocusReason);
                return;
            }
        }
    }

    QList<QPointer<FocusTrap>> m_open;
    bool m_keyLast = false;
    QPointer<QWidget> m_pressed;
};

FocusTrap::FocusTrap(QObject *owner, Close close) : QObject(owner), m_close(std::move(close))
{
    FocusTrapKeys::instance();
}

FocusTrap::~FocusTrap()
{
    FocusTrapKeys::instance().closed(this);
}

void FocusTrap::markStart(QWidget *control, bool start)
{
    if (control)
        control->setProperty(focusStartProperty, start ? QVariant(true) : QVariant());
}

bool FocusTrap::isStart(const QWidget *control)
{
    return control && control->property(focusStartProperty).toBool();
}

void FocusTrap::markArrowGroup(QWidget *group)
{
    ArrowGroup::markGrid(group);
}

QList<QWidget *> FocusTrap::chain(const QWidget *area)
{
    QList<QWidget *> controls;
    if (area)
        collectControls(area, area, controls);
    return controls;
}

QWidget *FocusTrap::outsideMenus(QWidget *control)
{
    const FocusTrapKeys &keys = FocusTrapKeys::instance();
    // Each step leaves one of the open traps (an opener stands outside its own menu).
    for (qsizetype step = 0; control && step <= keys.openCount(); ++step) {
        const FocusTrap *trap = keys.holding(control);
        if (!trap)
            return control;
        control = trap->m_opener ? trap->m_opener.data() : trap->m_outerOpener.data();
    }
    return control;
}

QWidget *FocusTrap::openerNow(const QWidget *opened)
{
    const FocusTrapKeys &keys = FocusTrapKeys::instance();
    // Opened by a click: the control clicked, also one that takes no focus from the pointer
    // (the keyboard stayed where it was, on a control the person did not use to open it).
    if (!keys.keyLast()) {
        for (QWidget *at = keys.pressed(); at && !trapWithin(opened, at); at = at->parentWidget()) {
            if ((at->focusPolicy() & Qt::TabFocus) && at->isVisible() &&
                (!opened || at->window() == opened->window()))
                return at;
        }
    }
    QWidget *focus = QApplication::focusWidget();
    return focus && !trapWithin(opened, focus) ? focus : nullptr;
}

QWidget *FocusTrap::startIn(const QWidget *area)
{
    const QList<QWidget *> controls = chain(area);
    for (QWidget *control : controls) {
        if (isStart(control))
            return control;
    }
    return controls.value(0);
}

void FocusTrap::focus(QWidget *control, Qt::FocusReason reason)
{
    focus(control, reason, nullptr);
}

void FocusTrap::focus(QWidget *control, Qt::FocusReason reason, QWidget *page)
{
    if (!control) {
        if (page)
            PageFocus::enter(page);
        return;
    }
    // Not shown yet (just built: a control added to a shown view shows on a later turn; or in
    // bars a page gets back after its next frame): the toolkit would give it the focus only as
    // it shows, with no sign of the keyboard (no ring). It takes it then, unless the focus moved
    // on meanwhile.
    if (!control->isVisible()) {
        new FocusWhenShown(control, reason, page);
        return;
    }
    // A field given the focus as if by Tab would select its whole text, which the next key
    // typed replaces.
    control->setFocus(control->testAttribute(Qt::WA_InputMethodEnabled) ? Qt::OtherFocusReason
                                                                        : reason);
    for (QWidget *at = control->parentWidget(); at; at = at->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(at)) {
            // Where the control will stand: a view just taken out of the list above it (an
            // answered invitation) leaves the rows below where they stood until their layout
            // runs on a later turn, and the list would scroll to the control's old place.
            layOutDown(scroll->widget(), control);
            scroll->ensureWidgetVisible(control, 0, 0);
        }
    }
}

Qt::FocusReason FocusTrap::reasonNow()
{
    return keyboardLast() ? Qt::TabFocusReason : Qt::OtherFocusReason;
}

Qt::FocusReason FocusTrap::reasonBack()
{
    return keyboardLast() ? Qt::PopupFocusReason : Qt::OtherFocusReason;
}

bool FocusTrap::keyboardLast()
{
    return FocusTrapKeys::instance().keyLast();
}

void FocusTrap::noteInput()
{
    FocusTrapKeys::instance();
}

bool FocusTrap::holds(const QWidget *widget) const
{
    return m_open && trapWithin(m_area, widget);
}

void FocusTrap::enter(QWidget *area)
{
    if (!area) {
        leave();
        return;
    }
    FocusTrapKeys &keys = FocusTrapKeys::instance();
    const bool opening = !m_open;
    if (opening) {
        m_open = true;
        QWidget *opener = openerNow(area);
        m_opener = opener;
        m_openerKey = opener ? FocusHandOver::keyOf(opener) : FocusHandOver::Key();
        m_openerWindow = opener ? opener->window() : nullptr;
        const FocusTrap *outer = opener ? keys.holding(opener) : nullptr;
        m_outerOpener = outer ? outer->m_opener : nullptr;
        keys.opened(this);
    }
    if (m_area != area) {
        if (m_area)
            m_area->removeEventFilter(this);
        // Told when it shows (a drawer that slides in) and when it hides with its place.
        area->installEventFilter(this);
    }
    m_area = area;
    ++m_entries;
    // A menu that opens shown whole takes the keyboard at once; else on a later turn: a menu
    // shows the rows it builds as it is first shown on a later turn (a drawer's switches), and
    // a view built in place of the last one has the control that had the focus handed over to
    // its counterpart first (`FocusHandOver`).
    if (opening && area->isVisible()) {
        if (QWidget *start = startIn(area)) {
            focus(start, reasonNow());
            return;
        }
    }
    settle(turns, !opening);
}

void FocusTrap::settle(int turnsLeft, bool rebuilt)
{
    QMetaObject::invokeMethod(
        this,
        [this, entry = m_entries, turnsLeft, rebuilt] {
            if (!m_open || entry != m_entries || !m_area)
                return;
            QWidget *now = QApplication::focusWidget();
            // Already on a control of the menu (its own ground holds it only until its
            // controls come), or in a dialog it asked for.
            if (now && now != m_area && trapWithin(m_area, now))
                return;
            if (now && FocusTrapKeys::instance().newerHolding(this, now))
                return;
            // A drawer that slides in is shown with the first step of its slide (`eventFilter`).
            if (!m_area->isVisible())
                return;
            QWidget *start = startIn(m_area);
            // A build in place of the last waits while the hand-over looks for the counterpart
            // of the control that had the focus.
            if (!start || (rebuilt && !now)) {
                if (turnsLeft > 1)
                    settle(turnsLeft - 1, rebuilt);
                else if (start)
                    focus(start, reasonNow());
                return;
            }
            focus(start, reasonNow());
        },
        Qt::QueuedConnection);
}

bool FocusTrap::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_area || !m_open)
        return false;
    if (event->type() == QEvent::Show) {
        settle(turns, false);
    } else if (event->type() == QEvent::Hide && !RetiredViews::isRetired(m_area)) {
        // Its place was hidden (a drawer closed by its page): the focus goes back now, before
        // the toolkit sends it along the chain from the hidden view. A view retired for one
        // built in its place is the owner's to hand on.
        leave();
    }
    return false;
}

void FocusTrap::leave()
{
    if (!m_open)
        return;
    m_open = false;
    ++m_entries;
    FocusTrapKeys::instance().closed(this);
    if (m_area)
        m_area->removeEventFilter(this);
    QWidget *now = QApplication::focusWidget();
    const bool inMenu = !now || trapWithin(m_area, now) || !now->isVisible();
    m_area = nullptr;
    QWidget *back = m_opener && m_opener->isVisible() && !RetiredViews::isRetired(m_opener)
                        ? m_opener.data()
                        : FocusHandOver::counterpart(m_openerWindow, m_openerKey);
    if (!back)
        back = m_outerOpener;
    // Opened by the page itself as it opened (a question at its start), while the keyboard had
    // merely landed on Back: it goes where the page opens instead.
    if (back && PageFocus::merelyLanded(back)) {
        if (const QWidget *page = PageFocus::pageOf(back)) {
            if (QWidget *start = PageFocus::startIn(page))
                back = start;
            else if (QWidget *named = PageFocus::namedIn(page))
                back = named;
        }
    }
    m_opener = nullptr;
    m_openerWindow = nullptr;
    m_outerOpener = nullptr;
    if (inMenu && back && back->isVisible() && back->isEnabled())
        focus(back, reasonBack());
}

bool FocusTrap::handleKey(QWidget *receiver, QKeyEvent *event)
{
    if (!m_open || !m_area || !m_area->isVisible())
        return false;
    const bool inside = trapWithin(m_area, receiver);
    // While the focus is still on the opener (a menu with nothing to focus keeps it there), the
    // keys are the menu's too.
    if (!inside && receiver != m_opener)
        return false;
    if (BackEvent::is(event)) {
        if (!m_close)
            return false;
        m_close();
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Tab:
        step(!(modifiers & Qt::ShiftModifier));
        return true;
    case Qt::Key_Backtab:
        step(false);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (ArrowGroup::takesArrows(receiver))
            return false;
        moveToward(event->key());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A check box turns on Return as it does on Space, as a menu's rows do.
        if (auto *button = qobject_cast<QAbstractButton *>(receiver);
            inside && button && button->isCheckable() && !event->isAutoRepeat()) {
            button->click();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void FocusTrap::step(bool next)
{
    const QList<QWidget *> controls = chain(m_area);
    if (controls.isEmpty())
        return;
    const qsizetype count = controls.size();
    const qsizetype at = controls.indexOf(QApplication::focusWidget());
    qsizetype to = 0;
    if (at < 0)
        to = next ? 0 : count - 1;
    else
        to = (at + (next ? 1 : count - 1)) % count;
    // A block of the arrows is one stop of Tab: Tab leaves it for the control after it (the
    // chooser's forty-two days would each be a stop), and enters it on its marked control, else
    // its first.
    if (const QWidget *from = at < 0 ? nullptr : ArrowGroup::gridOf(controls.at(at), m_area)) {
        for (qsizetype step = 1;
             step < count && ArrowGroup::gridOf(controls.at(to), m_area) == from; ++step)
            to = (to + (next ? 1 : count - 1)) % count;
    }
    if (const QWidget *into = ArrowGroup::gridOf(controls.at(to), m_area)) {
        QList<QWidget *> inside = controls;
        inside.removeIf([into](const QWidget *control) { return !into->isAncestorOf(control); });
        to = controls.indexOf(ArrowGroup::entryOf(inside));
    }
    focus(controls.at(to), next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void FocusTrap::moveToward(int key)
{
    QList<QWidget *> controls = chain(m_area);
    QWidget *now = QApplication::focusWidget();
    if (const QWidget *group = ArrowGroup::gridOf(now, m_area))
        controls.removeIf(
            [group](const QWidget *control) { return !group->isAncestorOf(control); });
    if (controls.isEmpty())
        return;
    const qsizetype at = controls.indexOf(now);
    QWidget *to = nullptr;
    if (key == Qt::Key_Home)
        to = controls.first();
    else if (key == Qt::Key_End)
        to = controls.last();
    else if (at < 0)
        to = startIn(m_area);
    else {
        to = ArrowGroup::nearestToward(controls, now, m_area, key);
        // Nothing that way: on along the chain, round to the start (the next week's first day
        // after a week's last).
        if (!to) {
            const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
            to = controls.at((at + (forward ? 1 : controls.size() - 1)) % controls.size());
        }
    }
    focus(to, Qt::TabFocusReason);
}
