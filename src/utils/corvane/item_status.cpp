/*
 * Gives the loading states their names and lets an object change its state, telling its listeners
 * through Item's notifier only when the value differs.
 */
#include "utils/corvane/item_status.h"

const EnumTable<ItemStatus> &enumTableOf(ItemStatus)
{
    static const EnumTable<ItemStatus> table("ItemStatus", {
                                                               {ItemStatus::pre, "pre"},
                                                               {ItemStatus::loading, "loading"},
                                                               {ItemStatus::ready, "ready"},
                                                               {ItemStatus::error, "error"},
                                                           });
    return table;
}

ItemStatusInterface::ItemStatusInterface(QString type, QString id, ItemStatus status,
                                         QObject *parent)
    : Item(std::move(type), std::move(id), parent), m_status(status)
{}

void ItemStatusInterface::setStatus(ItemStatus status)
{
    if (status == m_status)
        return;
    // Stored before the notification, so that a listener reading status() gets the new value and
    // not the one it replaces.
    m_status = status;
    notifyListeners();
}
