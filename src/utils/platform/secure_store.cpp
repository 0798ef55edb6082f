#include "utils/platform/secure_store.h"

#include "utils/platform/keychain_secure_store.h"

namespace {

std::shared_ptr<SecureStore> &installedStore()
{
    static std::shared_ptr<SecureStore> store;
    return store;
}

} // namespace

std::shared_ptr<SecureStore> SecureStore::instance()
{
    auto &store = installedStore();
    if (!store) {
        store = std::make_shared<KeychainSecureStore>(QStringLiteral("Corvane"));
    }
    return store;
}

void SecureStore::setInstance(std::shared_ptr<SecureStore> store)
{
    installedStore() = std::move(store);
}
