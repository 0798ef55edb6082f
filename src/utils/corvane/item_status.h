#pragma once

#include "framework/enum_table.h"
#include "utils/corvane/item.h"

// Whether an object's data has arrived.
enum class ItemStatus { pre, loading, ready, error };

const EnumTable<ItemStatus> &enumTableOf(ItemStatus);

// An `Item` with a loading state that screens show while data is on its way.
class ItemStatusInterface : public Item
{
    Q_OBJECT
public:
    ItemStatus status() const { return m_status; }
    // Notifies (through `notifyListeners`) only when the value changes.
    void setStatus(ItemStatus status);

    bool isLoading() const { return m_status == ItemStatus::loading; }
    bool isReady() const { return m_status == ItemStatus::ready; }

protected:
    ItemStatusInterface(QString type, QString id, ItemStatus status = ItemStatus::pre,
                        QObject *parent = nullptr);

    // For kinds that notify once for a change of status and data together.
    void setStatusWithoutNotifying(ItemStatus status) { m_status = status; }

private:
    ItemStatus m_status;
};
