#pragma once

#include "utils/platform/connectivity_result.h"

#include <QList>
#include <QObject>

// The platform's view of the network links.
class NetworkLinkSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The kinds of link that exist now; may be empty, may throw when the platform fails.
    virtual QList<ConnectivityResult> currentLinks() = 0;

Q_SIGNALS:
    // The platform reported a change; `links` are the kinds of link after it.
    void linksChanged(const QList<ConnectivityResult> &links);
};
