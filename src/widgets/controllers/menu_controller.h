#pragma once

#include "widgets/controllers/menu_type.h"
#include "widgets/controllers/title_bar_info.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <cstring>
#include <functional>
#include <typeindex>

class QWidget;

// Which pop-up or side menu is open, and who draws it. Pages that have menus register builders
// while they are shown; the menu layer of the page frame (`MenuOverlay`) asks them, newest
// first, for a view of the open menu, and the services page asks the side builders for its
// drawer. A builder answers null for the menus it does not own, so the newest page that owns
// the open menu draws it.
//
// A builder is a member function of its owner. Adding the same function of the same owner again
// keeps the one entry, and an owner's builders go with the owner.
class MMenuController : public QObject
{
    Q_OBJECT
public:
    // The view of the open menu (a new widget the caller takes), or null.
    using Build = std::function<QWidget *(QWidget *context, MMenuController &controller,
                                          const TitleBarInfo &)>;

    explicit MMenuController(QObject *parent = nullptr);
    ~MMenuController() override;

    MenuType value() const { return m_value; }
    // Opens `type` (`none` closes); notifies only when the open menu changes.
    void setValue(MenuType type);
    // Opens `type` and notifies even when it is open already (the side drawer opens again).
    void forceValue(MenuType type);
    // Closes the open menu when one is open, else opens `type`: toggling while another menu is
    // open closes that one and opens nothing. Notifies only on a change.
    void toggle(MenuType type);

    // The controller provided above `view`, else the registered one; with `listen` the view
    // is refreshed whenever it notifies.
    static MMenuController *of(QWidget *view, bool listen = true);

    // Puts `builder` of `owner` at the front of its list, unless it is there already. Nothing is
    // notified. `Method` is a member function of `Owner` taking (QWidget *context,
    // MMenuController &, const TitleBarInfo &) and answering a QWidget *.
    template <typename Owner, typename Method> void addMenuBuilder(Owner *owner, Method builder)
    {
        add(m_menuBuilders, entryOf(owner, builder));
    }
    template <typename Owner, typename Method> void removeMenuBuilder(Owner *owner, Method builder)
    {
        remove(m_menuBuilders, entryOf(owner, builder));
    }
    template <typename Owner, typename Method> void addSideBuilder(Owner *owner, Method builder)
    {
        add(m_sideBuilders, entryOf(owner, builder));
    }
    template <typename Owner, typename Method> void removeSideBuilder(Owner *owner, Method builder)
    {
        remove(m_sideBuilders, entryOf(owner, builder));
    }

    qsizetype menuBuilderCount() const { return m_menuBuilders.size(); }
    qsizetype sideBuilderCount() const { return m_sideBuilders.size(); }

    // The first view that a builder answers, asking the newest first; null when none answers.
    // Builders must not add or remove builders while they are asked: such a change is
    // reported as an error and takes effect from the next request.
    QWidget *getMenuOverlay(QWidget *context, const TitleBarInfo &info);
    QWidget *getSideMenu(QWidget *context, const TitleBarInfo &info);

Q_SIGNALS:
    void changed();

private:
    struct Entry
    {
        // Compared by address even after the owner is gone.
        const QObject *ownerId = nullptr;
        QPointer<QObject> owner;
        std::type_index methodType = typeid(void);
        QByteArray method;
        Build build;

        bool sameAs(const Entry &other) const
        {
            return ownerId == other.ownerId && methodType == other.methodType &&
                   method == other.method;
        }
    };

    template <typename Owner, typename Method> static Entry entryOf(Owner *owner, Method builder)
    {
        static_assert(std::is_base_of_v<QObject, Owner>, "a menu builder's owner is a QObject");
        static_assert(std::is_member_function_pointer_v<Method>);
        Entry entry;
        entry.ownerId = owner;
        entry.owner = owner;
        entry.methodType = typeid(Method);
        entry.method = QByteArray(reinterpret_cast<const char *>(&builder), sizeof(builder));
        entry.build = [owner, builder](QWidget *context, MMenuController &controller,
                                       const TitleBarInfo &info) -> QWidget * {
            return (owner->*builder)(context, controller, info);
        };
        return entry;
    }

    void add(QList<Entry> &list, Entry entry);
    void remove(QList<Entry> &list, const Entry &entry);
    QWidget *ask(const QList<Entry> &list, QWidget *context, const TitleBarInfo &info);
    void forgetOwner(QObject *owner);
    void noteChangeWhileAsking();

    MenuType m_value = MenuType::none;
    QList<Entry> m_menuBuilders;
    QList<Entry> m_sideBuilders;
    int m_asking = 0;
};
