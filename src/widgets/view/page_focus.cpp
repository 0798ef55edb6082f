#include "widgets/view/page_focus.h"

#include "widgets/view/focus_trap.h"
#include "widgets/view/retired_views.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

const char *const pageBarProperty = "corvanePageBar";
const char *const enteredPageProperty = "corvaneEnteredPage";

bool pressesControl(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Select;
}

// The keys of a control whose press leaves the page: Space and Return reach it only once a
// person put the keyboard on it.
class LeavingKeys : public QObject
{
public:
    explicit LeavingKeys(QWidget *control) : QObject(control) { control->installEventFilter(this); }

    bool byPerson() const { return m_byPerson; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            switch (static_cast<QFocusEvent *>(event)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::MouseFocusReason:
            case Qt::ShortcutFocusReason:
                m_byPerson = true;
                break;
            // The window came back, or a menu that lay over the control closed: it has the
            // keyboard as it had it before.
            case Qt::ActiveWindowFocusReason:
            case Qt::PopupFocusReason:
                break;
            default:
                m_byPerson = false;
                break;
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (!m_byPerson && pressesControl(static_cast<QKeyEvent *>(event)->key())) {
                event->accept();
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_byPerson = false;
};

// The keys that read on down a page whose keyboard rests on its title (a page with no control
// of its own: the toolbox's pictures, a tool's notes): the arrows, Page Up and Page Down, Home and
// End scroll the page's list, which is no stop of Tab, as they would a document.
class PageScrollKeys : public QObject
{
public:
    PageScrollKeys(QWidget *named, QWidget *page) : QObject(named), m_page(page)
    {
        named->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_page)
            return QObject::eventFilter(watched, event);
        const auto *press = static_cast<QKeyEvent *>(event);
        const std::optional<QAbstractSlider::SliderAction> action = actionOf(press);
        QScrollBar *bar = action ? pageBar() : nullptr;
        if (!bar)
            return QObject::eventFilter(watched, event);
        bar->triggerAction(*action);
        return true;
    }

private:
    static std::optional<QAbstractSlider::SliderAction> actionOf(const QKeyEvent *press)
    {
        if (press->modifiers() & ~Qt::KeypadModifier)
            return std::nullopt;
        switch (press->key()) {
        case Qt::Key_Down:
            return QAbstractSlider::SliderSingleStepAdd;
        case Qt::Key_Up:
            return QAbstractSlider::SliderSingleStepSub;
        case Qt::Key_PageDown:
            return QAbstractSlider::SliderPageStepAdd;
        case Qt::Key_PageUp:
            return QAbstractSlider::SliderPageStepSub;
        case Qt::Key_Home:
            return QAbstractSlider::SliderToMinimum;
        case Qt::Key_End:
            return QAbstractSlider::SliderToMaximum;
        default:
            return std::nullopt;
        }
    }

    // The vertical bar of the page's first shown list that has more than it shows.
    QScrollBar *pageBar() const
    {
        for (QAbstractScrollArea *area : m_page->findChildren<QAbstractScrollArea *>()) {
            QScrollBar *bar = area->verticalScrollBar();
            if (area->isVisible() && bar && bar->maximum() > bar->minimum())
                return bar;
        }
        return nullptr;
    }

    QPointer<QWidget> m_page;
};

const LeavingKeys *leavingKeysOf(const QWidget *control)
{
    if (!control)
        return nullptr;
    for (const QObject *child : control->children()) {
        if (const auto *keys = dynamic_cast<const LeavingKeys *>(child))
            return keys;
    }
    return nullptr;
}

bool inMarked(const QWidget *control, const QWidget *page, const char *property)
{
    for (const QWidget *at = control; at && at != page; at = at->parentWidget()) {
        if (at->property(property).toBool())
            return true;
    }
    return false;
}

bool inPageBar(const QWidget *control, const QWidget *page)
{
    return inMarked(control, page, pageBarProperty);
}

// A text or a picture that a screen reader reads by its name.
bool isNamedElement(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible || accessible->state().invisible ||
        accessible->text(QAccessible::Name).trimmed().isEmpty())
        return false;
    const QAccessible::Role role = accessible->role();
    return role == QAccessible::StaticText || role == QAccessible::Graphic ||
           role == QAccessible::Heading;
}

// The first named element under `parent` in the order the views stand in the tree, passing
// over what is hidden, the frame around the page and what Back and its like hold.
QWidget *firstNamed(const QWidget *parent, const QWidget *page)
{
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow() || !widget->isVisibleTo(page) ||
            widget->property(PageFocus::frameProperty).toBool() || PageFocus::isLeaving(widget))
            continue;
        if (isNamedElement(widget))
            return widget;
        if (QWidget *inside = firstNamed(widget, page))
            return inside;
    }
    return nullptr;
}

// Follows an entered page's controls as they come, for `turnsLeft` more turns: its marked start
// control takes the keyboard as soon as it is shown; without one, the first control once the
// page has had its turns. `landed` is where the keyboard was as the page was entered (the
// toolkit's choice along the tab chain, or a control the page's own build chose).
void settle(QPointer<QWidget> page, QPointer<QWidget> landed, int turnsLeft)
{
    QMetaObject::invokeMethod(
        page.data(),
        [page, landed, turnsLeft] {
            if (!page || !page->isVisible() || RetiredViews::isRetired(page))
                return;
            QWidget *now = page->window()->focusWidget();
            // The page put the keyboard on a control of its own, a person moved it, or a
            // dialog over the page took it.
            if (now && now != landed && now->isVisible() && !PageFocus::merelyLanded(now))
                return;
            QWidget *start = PageFocus::startIn(page);
            const bool last = turnsLeft <= 1;
            if (start && (FocusTrap::isStart(start) || last)) {
                if (start != now)
                    FocusTrap::focus(start, FocusTrap::reasonNow());
                return;
            }
            if (!last) {
                settle(page, landed, turnsLeft - 1);
                return;
            }
            // No control to start on: the keyboard rests on the page's title (or the first
            // text it shows), never where a key would leave the page, on the frame's floating
            // buttons or on a pane without a name.
            if (QWidget *named = PageFocus::namedIn(page)) {
                const QObjectList &kept = named->children();
                if (std::none_of(kept.begin(), kept.end(), [](const QObject *child) {
                        return dynamic_cast<const PageScrollKeys *>(child);
                    }))
                    new PageScrollKeys(named, page);
                if (named != now)
                    FocusTrap::focus(named, FocusTrap::reasonNow());
                return;
            }
            if (now && page->isAncestorOf(now) && PageFocus::merelyLanded(now))
                now->clearFocus();
        },
        Qt::QueuedConnection);
}

} // namespace

void PageFocus::markLeaving(QWidget *control)
{
    if (control && !leavingKeysOf(control))
        new LeavingKeys(control);
}

bool PageFocus::isLeaving(const QWidget *control)
{
    return leavingKeysOf(control) != nullptr;
}

bool PageFocus::putByPerson(const QWidget *control)
{
    const LeavingKeys *keys = leavingKeysOf(control);
    return !keys || keys->byPerson();
}

bool PageFocus::merelyLanded(const QWidget *control)
{
    const LeavingKeys *keys = leavingKeysOf(control);
    return keys && !keys->byPerson();
}

void PageFocus::markBar(QWidget *bar)
{
    if (bar)
        bar->setProperty(pageBarProperty, true);
}

QWidget *PageFocus::namedIn(const QWidget *page)
{
    return page ? firstNamed(page, page) : nullptr;
}

QWidget *PageFocus::pageOf(const QWidget *view)
{
    for (const QWidget *at = view; at; at = at->parentWidget()) {
        if (at->property(enteredPageProperty).toBool())
            return const_cast<QWidget *>(at);
    }
    return nullptr;
}

QWidget *PageFocus::startIn(const QWidget *page)
{
    QList<QWidget *> controls = FocusTrap::chain(page);
    controls.removeIf([page](const QWidget *control) {
        return inMarked(control, page, PageFocus::frameProperty);
    });
    for (QWidget *control : controls) {
        if (FocusTrap::isStart(control))
            return control;
    }
    QWidget *inBar = nullptr;
    for (QWidget *control : controls) {
        if (isLeaving(control))
            continue;
        if (!inPageBar(control, page))
            return control;
        if (!inBar)
            inBar = control;
    }
    return inBar;
}

void PageFocus::enter(QWidget *page)
{
    if (!page)
        return;
    page->setProperty(enteredPageProperty, true);
    settle(page, page->window()->focusWidget(), turns);
}
