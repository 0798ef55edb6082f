/*
 * Turns the reachability and transport medium known to QNetworkInformation into a list holding one
 * link kind. The constructor sets up a backend and forwards both change signals as linksChanged.
 * currentLinks reads the state afresh at each call, so no link state is cached here.
 */
#include "utils/platform/qt_network_link_source.h"

#include <QNetworkInformation>

QtNetworkLinkSource::QtNetworkLinkSource(QObject *parent) : NetworkLinkSource(parent)
{
    // instance() is null until a backend is loaded and can stay null afterwards, hence the second
    // lookup. Without a backend no signal is connected and linksChanged is not emitted from here.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    QNetworkInformation *info = QNetworkInformation::instance();
    if (!info)
        return;
    const auto report = [this] { Q_EMIT linksChanged(currentLinks()); };
    // Passing this as the context drops the connection when the object is destroyed, which the
    // lambda's captured pointer relies on.
    connect(info, &QNetworkInformation::reachabilityChanged, this, report);
    connect(info, &QNetworkInformation::transportMediumChanged, this, report);
}

QList<ConnectivityResult> QtNetworkLinkSource::currentLinks()
{
    const QNetworkInformation *info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return {ConnectivityResult::other};
    // Being offline outranks the medium, so a medium still reported while disconnected is ignored.
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return {ConnectivityResult::none};
    if (!info->supports(QNetworkInformation::Feature::TransportMedium))
        return {ConnectivityResult::other};
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return {ConnectivityResult::ethernet};
    case QNetworkInformation::TransportMedium::WiFi:
        return {ConnectivityResult::wifi};
    case QNetworkInformation::TransportMedium::Cellular:
        return {ConnectivityResult::mobile};
    case QNetworkInformation::TransportMedium::Bluetooth:
        return {ConnectivityResult::bluetooth};
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return {ConnectivityResult::other};
}
