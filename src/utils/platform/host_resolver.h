#pragma once

#include <QCoroTask>
#include <QHostAddress>
#include <QList>
#include <QString>

// Looks up the addresses of a host name by DNS.
class HostResolver
{
public:
    virtual ~HostResolver() = default;

    // The addresses found, in the resolver's order; empty when none were found. May throw.
    virtual QCoro::Task<QList<QHostAddress>> lookup(const QString &hostName) = 0;
};
