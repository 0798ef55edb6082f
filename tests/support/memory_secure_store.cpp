/*
 * Keeps the entries in a hash behind coroutines that record the call first, wait one zero-length
 * timer, and only then look at `available` and the hash. A test can therefore change either one
 * while a call is waiting, and the call sees the change.
 */
#include "support/memory_secure_store.h"

#include <QCoroTimer>
#include <QTimer>

namespace {

// The keyring answers on a later turn of the event loop; so does the double.
QCoro::Task<> laterTurn()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
}

} // namespace

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    calls.append(QStringLiteral("read ") + key);
    co_await laterTurn();
    if (!available || !entries.contains(key))
        co_return std::nullopt;
    co_return entries.value(key);
}

QCoro::Task<bool> MemorySecureStore::write(QString key, QString value)
{
    calls.append(QStringLiteral("write ") + key);
    co_await laterTurn();
    if (!available)
        co_return false;
    // An existing value under the key is replaced.
    entries.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemorySecureStore::remove(QString key)
{
    calls.append(QStringLiteral("remove ") + key);
    co_await laterTurn();
    if (!available)
        co_return false;
    // Removing a key that is not there also counts as success.
    entries.remove(key);
    co_return true;
}

std::shared_ptr<MemorySecureStore> MemorySecureStore::install()
{
    auto store = std::make_shared<MemorySecureStore>();
    SecureStore::setInstance(store);
    return store;
}
