#pragma once

#include "framework/completer.h"
#include "framework/shared_run.h"
#include "utils/platform/host_resolver.h"

#include <QHash>
#include <QObject>

#include <memory>

// DNS lookups through QHostInfo. Lookups of one name that overlap share one query. Lookups
// still running when the resolver goes away are aborted and answer no address.
class QtHostResolver : public QObject, public HostResolver
{
    Q_OBJECT
public:
    explicit QtHostResolver(QObject *parent = nullptr);
    ~QtHostResolver() override;

    QCoro::Task<QList<QHostAddress>> lookup(const QString &hostName) override;

private:
    using Addresses = QList<QHostAddress>;

    QFuture<Addresses> query(const QString &hostName);
    static QCoro::Task<Addresses> answerOf(QFuture<Addresses> answer);

    KeyedSharedRun<QString, Addresses> m_lookups;
    // The running queries by QHostInfo's id, to answer them when they are aborted.
    QHash<int, std::shared_ptr<Completer<Addresses>>> m_pending;
};
