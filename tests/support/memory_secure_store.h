#pragma once

#include "utils/platform/secure_store.h"

#include <QHash>
#include <QStringList>

// A secure store in memory for tests. `available` false behaves like a machine without a
// keyring: nothing reads, nothing writes. Every call is recorded ("read key", "write key",
// "remove key"), never the values.
class MemorySecureStore : public SecureStore
{
public:
    QHash<QString, QString> entries;
    bool available = true;
    QStringList calls;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    // Installs a fresh store as the process-wide one and answers it.
    static std::shared_ptr<MemorySecureStore> install();
};
