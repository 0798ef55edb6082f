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

// The views around `control` up to `stay`, nearest first, as `FocusHandOver::Key::around`
// tells them.
QStringList viewsAround(const QWidget *control, const QWidget *stay)
{
    QStringList around;
    for (const QWidget *at = control->parentWidget(); at && at != stay; at = at->parentWidget())
        around << QLatin1String(at->metaObject()->className()) + QChar(0x1f) + at->objectName() +
                      QChar(0x1f) + at->accessibleName();
    return around;
}

// Whether `widget` tells itself by `key`'s class, then its object name or its accessible role
// and name.
bool matchesKey(QWidget *widget, const FocusKey &key)
{
    if (qstrcmp(widget->metaObject()->className(), key.className))
        return false;
    if (!key.objectName.isEmpty() && widget->objectName() == key.objectName)
        return true;
    const auto [role, name] = accessibleOf(widget);
    return role == key.role && !key.name.isEmpty() && name == key.name;
}

// The control built in the place of the one with `key` below `stay`: told by `matchesKey`, in
// views of the same kinds and names around it, and the only one so; null for none. It may not
// be shown yet; retired views are not looked at.
QWidget *counterpartBelow(QWidget *stay, const FocusKey &key)
{
    QWidget *found = nullptr;
    for (QWidget *widget : stay->findChildren<QWidget *>()) {
        if (!takesKeys(widget) || !staysBelow(widget, stay) || !matchesKey(widget, key) ||
            viewsAround(widget, stay) != key.around)
            continue;
        // Two alike (the same card twice): neither is the one.
        if (found)
            return nullptr;
        found = widget;
    }
    return found;
}

// A control below `stay` of the same class and object name, or role and name, as the one with
// `key`, wherever it stands (a control of the same kind whose views around it changed), or
// null. It may not be shown yet; retired views are not looked at.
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
            const auto shown = [](const QWidget *widget) { return widget && widget->isVisible(); };
            QWidget *control = counterpartBelow(stay, key);
            bool landed = key.landed;
            // Children added to a shown view are shown on a later turn.
            if (!shown(control)) {
                if (turnsLeft > 1) {
                    handOn(stay, key, turnsLeft - 1);
                    return;
                }
                // No counterpart: one of its kind elsewhere in the build, else the nearest
                // control that stays. The keys typed meanwhile go to neither (`HeldKeys`).
                control = controlFor(stay, key);
                if (!shown(control)) {
                    control = nearestControl(stay);
                    if (!control) {
                        HeldKeys::end();
                        return;
                    }
                    // Fallen onto Back, say: nobody put it there.
                    landed = PageFocus::isLeaving(control);
                }
            }
            // A field given the focus as if by Tab would select its whole text, which the next
            // key typed replaces; any other control shows the focus as it did from the keyboard,
            // unless the keyboard merely landed on it.
            control->setFocus(control->testAttribute(Qt::WA_InputMethodEnabled) || landed
                                  ? Qt::OtherFocusReason
                                  : Qt::TabFocusReason);
            // What was typed meanwhile goes to it, in its order, if it is the counterpart.
            HeldKeys::end();
        },
        Qt::QueuedConnection);
}

} // namespace

FocusHandOver::Key FocusHandOver::keyOf(QWidget *control)
{
    const auto [role, name] = accessibleOf(control);
    return {control->objectName(),
            control->metaObject()->className(),
            role,
            name,
            PageFocus::merelyLanded(control),
            {}};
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
    key.around = viewsAround(focused, stay);
    // Let go of it rather than parked on a container, which a screen reader would read out too.
    focused->clearFocus();
    // Until the counterpart has it, what is typed waits for it.
    HeldKeys::begin(stay->window(), [stay = QPointer<QWidget>(stay), key](const QWidget *control) {
        return stay && control == counterpartBelow(stay, key);
    });
    handOn(stay, std::move(key), turns);
}
