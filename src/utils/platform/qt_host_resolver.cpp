/*
 * Resolves host names through Qt's asynchronous lookup for coroutine callers. `lookup` joins
 * overlapping calls for one name onto one `query`, whose completer waits in `m_pending` until the
 * callback or the destructor completes it.
 */
#include "utils/platform/qt_host_resolver.h"

#include <QCoroFuture>
#include <QHostInfo>

QtHostResolver::QtHostResolver(QObject *parent) : QObject(parent) {}

QtHostResolver::~QtHostResolver()
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        QHostInfo::abortHostLookup(it.key());
        // The callback does not run for an aborted lookup, so the waiting callers are answered
        // here with an empty list.
        it.value()->complete({});
    }
}

QCoro::Task<QList<QHostAddress>> QtHostResolver::lookup(const QString &hostName)
{
    auto answer = m_lookups.join(hostName, [this, hostName] { return answerOf(query(hostName)); });
    co_return co_await answer;
}

QFuture<QtHostResolver::Addresses> QtHostResolver::query(const QString &hostName)
{
    auto done = std::make_shared<Completer<Addresses>>();
    // The id is known only after the call; the answer may not arrive before it (it is
    // delivered through this object's event queue).
    const int id = QHostInfo::lookupHost(hostName, this, [this, done](const QHostInfo &info) {
        m_pending.remove(info.lookupId());
        // A failed lookup gives the same empty list, so callers cannot tell the two apart.
        done->complete(info.error() == QHostInfo::NoError ? info.addresses() : Addresses{});
    });
    if (!done->isCompleted())
        m_pending.insert(id, done);
    return done->future();
}

QCoro::Task<QtHostResolver::Addresses> QtHostResolver::answerOf(QFuture<Addresses> answer)
{
    co_return co_await answer;
}
