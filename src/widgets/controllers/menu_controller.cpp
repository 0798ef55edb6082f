/*
 * Holds the open menu's type and two lists of builders, one for pop-up and one for side menus.
 * Both lists share the same add, remove and ask steps: adding skips duplicates and puts new
 * entries in front, and asking walks from the front until a builder answers a widget. A destroyed
 * owner's entries are dropped from both lists.
 */
#include "widgets/controllers/menu_controller.h"

#include "framework/log.h"
#include "framework/registry.h"
#include "widgets/view/provider.h"

#include <QScopeGuard>
#include <QWidget>

MMenuController::MMenuController(QObject *parent) : QObject(parent) {}

MMenuController::~MMenuController() = default;

void MMenuController::setValue(MenuType type)
{
    if (type == m_value)
        return;
    m_value = type;
    Q_EMIT changed();
}

void MMenuController::forceValue(MenuType type)
{
    m_value = type;
    Q_EMIT changed();
}

void MMenuController::toggle(MenuType type)
{
    setValue(m_value != MenuType::none ? MenuType::none : type);
}

MMenuController *MMenuController::of(QWidget *view, bool listen)
{
    if (MMenuController *provided = Provider::of<MMenuController>(view, listen))
        return provided;
    MMenuController *registered = Registry::find<MMenuController>();
    if (registered && listen) {
        // Provider found nothing to listen to, so the view's watcher is tied to the registered
        // controller here.
        if (ViewWatcher *watcher = ViewWatcher::of(view))
            watcher->watch(registered);
    }
    return registered;
}

void MMenuController::add(QList<Entry> &list, Entry entry)
{
    if (m_asking)
        noteChangeWhileAsking();
    for (const Entry &present : std::as_const(list)) {
        if (present.sameAs(entry))
            return;
    }
    // The owner's builders leave both lists when it goes.
    connect(entry.owner, &QObject::destroyed, this, &MMenuController::forgetOwner,
            Qt::UniqueConnection);
    list.prepend(std::move(entry));
}

void MMenuController::remove(QList<Entry> &list, const Entry &entry)
{
    if (m_asking)
        noteChangeWhileAsking();
    list.removeIf([&entry](const Entry &present) { return present.sameAs(entry); });
}

void MMenuController::forgetOwner(QObject *owner)
{
    // Matched by the stored address: the guarded `owner` pointer is already null when `destroyed`
    // is emitted.
    const auto ownedByIt = [owner](const Entry &entry) { return entry.ownerId == owner; };
    m_menuBuilders.removeIf(ownedByIt);
    m_sideBuilders.removeIf(ownedByIt);
}

void MMenuController::noteChangeWhileAsking()
{
    Log::error(QStringLiteral("A menu builder added or removed builders while it was asked for "
                              "a menu"));
}

QWidget *MMenuController::getMenuOverlay(QWidget *context, const TitleBarInfo &info)
{
    return ask(m_menuBuilders, context, info);
}

QWidget *MMenuController::getSideMenu(QWidget *context, const TitleBarInfo &info)
{
    return ask(m_sideBuilders, context, info);
}

QWidget *MMenuController::ask(const QList<Entry> &list, QWidget *context, const TitleBarInfo &info)
{
    // Walked over a copy: a builder that changes the list cannot upset the walk.
    const QList<Entry> builders = list;
    // A count, not a flag, so that a builder asking for another menu leaves the outer walk still
    // marked.
    ++m_asking;
    const auto asked = qScopeGuard([this] { --m_asking; });
    for (const Entry &entry : builders) {
        // A builder asked earlier in this walk may have deleted this owner; the copy still holds
        // its entry, whose `build` calls through a raw pointer.
        if (!entry.owner)
            continue;
        if (QWidget *answer = entry.build(context, *this, info))
            return answer;
    }
    return nullptr;
}
