#pragma once

#include "framework/completer.h"
#include "utils/platform/host_resolver.h"

#include <QHash>
#include <QObject>

#include <memory>

// DNS lookups through QHostInfo. Lookups still running when the resolver goes away are
// aborted and answer no address.
class QtHostResolver : public QObject, public HostResolver
{
    Q_OBJECT
public:
    explicit QtHostResolver(QObject *parent = nullptr);
    ~QtHostResolver() override;

    QCoro::Task<QList<QHostAddress>> lookup(const QString &hostName) override;

private:
    QHash<int, std::shared_ptr<Completer<QList<QHostAddress>>>> m_pending;
};
