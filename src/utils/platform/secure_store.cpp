/*
 * Holds the process-wide store in one function-local seam, built on first use with a factory for
 * the keychain store; instance reads it and setInstance replaces its content.
 */
#include "utils/platform/secure_store.h"

#include "framework/seam.h"
#include "utils/platform/keychain_secure_store.h"

namespace {

Seam<SecureStore> &secureStoreSeam()
{
    static Seam<SecureStore> seam(
        [] { return std::make_shared<KeychainSecureStore>(QStringLiteral("Corvane")); });
    return seam;
}

} // namespace

std::shared_ptr<SecureStore> SecureStore::instance()
{
    return secureStoreSeam().get();
}

void SecureStore::setInstance(std::shared_ptr<SecureStore> store)
{
    secureStoreSeam().set(std::move(store));
}
