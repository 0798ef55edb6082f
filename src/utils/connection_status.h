#pragma once

#include "framework/completer.h"
#include "framework/lifeline.h"
#include "utils/platform/connectivity_result.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class HostResolver;
class NetworkLinkSource;

// Whether the service can be reached: the platform reports the kind of network link, and
// when there is one a DNS lookup of the service's domain name decides. Keeps the last answer,
// tells its listeners when the answer or the link kind changes, and checks again whenever the
// platform reports a change of link.
class ConnectionStatus : public QObject
{
    Q_OBJECT
public:
    // `domain` answers the host name to look up at each check.
    ConnectionStatus(NetworkLinkSource *links, std::unique_ptr<HostResolver> resolver,
                     std::function<QString()> domain, QObject *parent = nullptr);
    ~ConnectionStatus() override;

    // The shared instance over the platform's link state and DNS, looking up
    // ServiceConfig::domain(); created on first use.
    static ConnectionStatus &instance();

    // The answer of the first check, started by the constructor.
    QFuture<bool> settled() const { return m_settled.future(); }

    bool connected() const { return m_connected; }
    ConnectivityResult lastResult() const { return m_lastResult; }

    // Whether the service is reachable over the link `result`, or over the platform's current
    // link when none is given. A failure of the platform query reaches the caller; a failed
    // lookup counts as not reachable.
    QCoro::Task<bool> checkConnection(std::optional<ConnectivityResult> result = std::nullopt);

Q_SIGNALS:
    // The answer or the link kind changed.
    void changed();
    // The stream of answers, fed on every change.
    void connectedChanged(bool connected);

private:
    QCoro::Task<> initialize();
    void connectionChange(const QList<ConnectivityResult> &results);

    NetworkLinkSource *m_links;
    std::unique_ptr<HostResolver> m_resolver;
    std::function<QString()> m_domain;
    Completer<bool> m_settled;
    bool m_connected = false;
    ConnectivityResult m_lastResult = ConnectivityResult::none;
    Lifeline m_lifeline; // last: ends before the other members go
};
