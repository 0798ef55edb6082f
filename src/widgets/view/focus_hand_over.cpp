#include "widgets/view/focus_hand_over.h"

#include "widgets/view/held_keys.h"
#include "widgets/view/page_focus.h"
#include "widgets/view/retired_views.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

using FocusKey = FocusHandOver::Key;

std::pair<QAccessible::Role, QString> accessibleOf(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible)
        return {QAccessible::NoRole, QString()};
    return {accessible->role(), accessible->text(QAccessible::Name)};
}

// Whether `widget` is part of the build below `stay`: not retired, nor below a retired view.
bool staysBelow(const QWidget *widget, const QWidget *stay)
{
    for (const QWidget *at = widget; at && at != stay; at = at->parentWidget()) {
        if (RetiredViews::isRetired(at))
            return false;
    }
    return true;
}

// Whether the keyboard can reach `widget` (shown or about to be).
bool takesKeys(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled();
}

// The control below `stay` that stands where the one with `key` stood, or null. It may not
// be shown yet; retired views are not looked at.
QWidget *controlFor(QWidget *stay, const FocusKey &key)
{
    QList<QWidget *> sameObject;
    QList<QWidget *> sameName;
    for (QWidget *widget : stay->findChildren<QWidget *>()) {
        if (!takesKeys(widget) || !staysBelow(widget, stay) ||
            qstrcmp(widget->metaObject()->className(), key.className))
            continue;
        if (!key.objectName.isEmpty() && widget->objectName() == key.objectName)
            sameObject << widget;
        const auto [role, name] = accessibleOf(widget);
        if (role == key.role && !key.name.isEmpty() && name == key.name)
            sameName << widget;
    }
    if (sameObject.size() == 1)
        return sameObject.first();
    for (QWidget *widget : std::as_const(sameName)) {
        if (sameObject.isEmpty() || sameObject.contains(widget))
            return widget;
    }
    return nullptr;
}

// Where the focus goes when nothing stands in the place of the control that had it: the
// nearest view that stays and takes the focus itself (a section whose field closed), else the
// first shown control inside it in the tab order (a retired one is hidden), looked for in
// wider and wider views; as hiding the control would have sent the focus on, but never to
// nowhere.
QWidget *nearestControl(QWidget *stay)
{
    const auto takesFocus = [](const QWidget *widget) {
        return takesKeys(widget) && widget->isVisible();
    };
    for (QWidget *area = stay; area; area = area->parentWidget()) {
        if (takesFocus(area))
            return area;
        for (QWidget *at = area->nextInFocusChain(); at && at != area;
             at = at->nextInFocusChain()) {
            if (area->isAncestorOf(at) && takesFocus(at))
                return at;
        }
        if (area->isWindow())
            break;
    }
    return nullptr;
}

void handOn(QPointer<QWidget> stay, FocusKey key, int turnsLeft)
{
    // Runs also when the ancestor went meanwhile, so that the keys held for it are let go.
    QMetaObject::invokeMethod(
        qApp,
        [stay, key = std::move(key), turnsLeft] {
            // The build gave the focus somewhere, the window lost it, or the ancestor went too.
            if (!stay || QApplication::focusWidget() || !stay->isActiveWindow()) {
                HeldKeys::end();
                return;
            }
            QWidget *control = controlFor(stay, key);
            bool landed = key.landed;
            // Children added to a shown view are shown on a later turn.
            if (!control || !control->isVisible()) {
                if (turnsLeft > 1) {
                    handOn(stay, key, turnsLeft - 1);
                    return;
                }
                control = nearestControl(stay);
                if (!control) {
                    HeldKeys::end();
                    return;
                }
                // Fallen onto Back, say: nobody put it there.
                landed = PageFocus::isLeaving(control);
            }
            // A field given the focus as if by Tab would select its whole text, which the next
            // key typed replaces; any other control shows the focus as it did from the keyboard,
            // unless the keyboard merely landed on it.
            control->setFocus(control->testAttribute(Qt::WA_InputMethodEnabled) || landed
                                  ? Qt::OtherFocusReason
                                  : Qt::TabFocusReason);
            // What was typed meanwhile goes to it, in its order.
            HeldKeys::end();
        },
        Qt::QueuedConnection);
}

} // namespace

FocusHandOver::Key FocusHandOver::keyOf(QWidget *control)
{
    const auto [role, name] = accessibleOf(control);
    return {control->objectName(), control->metaObject()->className(), role, name,
            PageFocus::merelyLanded(control)};
}

QWidget *FocusHandOver::counterpart(QWidget *within, const Key &key)
{
    if (!within)
        return nullptr;
    // Among the shown controls only: a page kept under another holds its own of the same kind.
    QWidget *byName = nullptr;
    QList<QWidget *> byObject;
    for (QWidget *widget : within->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !takesKeys(widget) || !staysBelow(widget, within) ||
            qstrcmp(widget->metaObject()->className(), key.className))
            continue;
        if (!key.objectName.isEmpty() && widget->objectName() == key.objectName)
            byObject << widget;
        const auto [role, name] = accessibleOf(widget);
        if (!byName && role == key.role && !key.name.isEmpty() && name == key.name)
            byName = widget;
    }
    return byObject.size() == 1 ? byObject.first() : byName;
}

void FocusHandOver::takeFrom(QWidget *view)
{
    QWidget *focused = QApplication::focusWidget();
    if (!view || !focused || !(focused == view || view->isAncestorOf(focused)))
        return;
    QWidget *stay = view->parentWidget();
    while (stay && (RetiredViews::isRetired(stay) || !stay->isVisible()))
        stay = stay->parentWidget();
    if (!stay)
        return;
    FocusKey key = FocusHandOver::keyOf(focused);
    // Let go of it rather than parked on a container, which a screen reader would read out too.
    focused->clearFocus();
    // Until a control of the build has it, what is typed waits for that control.
    HeldKeys::begin(stay->window());
    handOn(stay, std::move(key), turns);
}
