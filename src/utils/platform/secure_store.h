#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// The secure credential store of the platform (the keyring). The session token lives only
// here: there is no plain-text fallback, and a store that cannot be reached simply holds
// nothing. The process-wide instance is the keyring; tests install a double.
class SecureStore
{
public:
    virtual ~SecureStore() = default;

    // The text under the key; none when nothing is stored or the store does not answer.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Whether the store took the value.
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    // Whether the key is gone afterwards (removing a missing key succeeds).
    virtual QCoro::Task<bool> remove(QString key) = 0;

    // The keyring of the platform unless a test installed another store (see
    // framework/seam.h for the rule of installing); an empty pointer restores the keyring.
    static std::shared_ptr<SecureStore> instance();
    static void setInstance(std::shared_ptr<SecureStore> store);
};
