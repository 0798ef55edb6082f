#pragma once

#include "utils/platform/secure_store.h"

#include <chrono>

// The keyring through QtKeychain (the Secret Service on Linux). Every failure (no session
// bus, no keyring daemon, a locked or refused keyring, no answer in time) reads as "nothing
// stored" or "not written"; the insecure file fallback of QtKeychain stays off.
class KeychainSecureStore : public SecureStore
{
public:
    explicit KeychainSecureStore(QString service,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(20));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    QString m_service;
    std::chrono::milliseconds m_timeout;
};
