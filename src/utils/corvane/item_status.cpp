#include "utils/corvane/item_status.h"

QString toString(ItemStatus status)
{
    switch (status) {
    case ItemStatus::pre:
        return QStringLiteral("ItemStatus.pre");
    case ItemStatus::loading:
        return QStringLiteral("ItemStatus.loading");
    case ItemStatus::ready:
        return QStringLiteral("ItemStatus.ready");
    case ItemStatus::error:
        return QStringLiteral("ItemStatus.error");
    }
    return {};
}

ItemStatusInterface::ItemStatusInterface(QString type, QString id, ItemStatus status,
                                         QObject *parent)
    : Item(std::move(type), std::move(id), parent), m_status(status)
{}

void ItemStatusInterface::setStatus(ItemStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    notifyListeners();
}
