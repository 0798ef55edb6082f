#pragma once

#include "utils/platform/network_link_source.h"

// The link state from QNetworkInformation. Without a usable backend (no network manager on
// the machine) the link kind is unknown and reported as `other`, so the DNS lookup decides.
class QtNetworkLinkSource : public NetworkLinkSource
{
    Q_OBJECT
public:
    explicit QtNetworkLinkSource(QObject *parent = nullptr);

    QList<ConnectivityResult> currentLinks() override;
};
