/*
 * Runs a check at construction and one more for each link the platform reports, and keeps the
 * latest outcome. All checks meet in checkConnection, which alone writes the kept answer and link
 * kind and sends the signals. A check can wait on a lookup longer than this object lives, so a
 * lifeline guard taken before the wait decides whether members may be touched after it.
 */
#include "utils/connection_status.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "utils/extensions/string_colors.h"
#include "utils/platform/host_resolver.h"
#include "utils/platform/network_link_source.h"
#include "utils/platform/qt_host_resolver.h"
#include "utils/platform/qt_network_link_source.h"
#include "utils/service_config.h"

ConnectionStatus::ConnectionStatus(NetworkLinkSource *links, std::unique_ptr<HostResolver> resolver,
                                   std::function<QString()> domain, QObject *parent)
    : QObject(parent), m_links(links), m_resolver(std::move(resolver)), m_domain(std::move(domain))
{
    detached(initialize(), QStringLiteral("Checking the connection"));
}

ConnectionStatus::~ConnectionStatus() = default;

ConnectionStatus &ConnectionStatus::instance()
{
    static ConnectionStatus *shared = [] {
        auto *links = new QtNetworkLinkSource;
        auto *status = new ConnectionStatus(links, std::make_unique<QtHostResolver>(),
                                            [] { return ServiceConfig::domain(); });
        // The source must exist before the status that receives it, so its owner is set only
        // afterwards.
        links->setParent(status);
        return status;
    }();
    return *shared;
}

QCoro::Task<> ConnectionStatus::initialize()
{
    connect(m_links, &NetworkLinkSource::linksChanged, this, &ConnectionStatus::connectionChange);
    const auto alive = m_lifeline.guard();
    try {
        const bool answer = co_await checkConnection();
        if (alive)
            m_settled.complete(answer);
    } catch (...) {
        // Failing the future passes the error to whoever waits on settled(); the log entry is
        // written even when the object has gone.
        if (alive)
            m_settled.fail(std::current_exception());
        Log::error(std::current_exception());
    }
}

void ConnectionStatus::connectionChange(const QList<ConnectivityResult> &results)
{
    for (ConnectivityResult result : results)
        detached(checkConnection(result), QStringLiteral("Checking the connection"));
}

QCoro::Task<bool> ConnectionStatus::checkConnection(std::optional<ConnectivityResult> result)
{
    if (!result) {
        const QList<ConnectivityResult> links = m_links->currentLinks();
        if (links.isEmpty())
            co_return false;
        // When several links are up, the first one listed stands for all.
        result = links.first();
    }

    bool answer = false;
    if (*result != ConnectivityResult::none) {
        const auto alive = m_lifeline.guard();
        try {
            const QList<QHostAddress> addresses = co_await m_resolver->lookup(m_domain());
            // A lookup that succeeds with an empty list or a null first address still counts as
            // not reachable.
            answer = !addresses.isEmpty() && !addresses.first().isNull();
        } catch (...) {
            answer = false;
        }
        if (!alive)
            co_return answer;
    }

    // A new link kind signals even when the answer stays the same. At the start (false, none), a
    // check of none changes nothing and stays silent.
    if (answer != m_connected || *result != m_lastResult) {
        // Stored before the signals, so a listener that calls connected() or lastResult() reads
        // the new values.
        m_connected = answer;
        m_lastResult = *result;
        Log::note(StringColors::yellow(
            QStringLiteral("Connection: ") + enumQualified(*result) + QStringLiteral(", ") +
            (answer ? QStringLiteral("true") : QStringLiteral("false"))));
        Q_EMIT connectedChanged(answer);
        Q_EMIT changed();
    }
    co_return answer;
}
