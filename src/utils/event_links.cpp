/*
 * Builds the web addresses of a calendar event and its discussion by appending a fixed route and
 * the event's identifier to the configured web host. All four functions share one helper for the
 * host part.
 */
#include "utils/event_links.h"

#include "utils/service_config.h"

namespace {

// Scheme and host of the web host, without a closing slash.
QString eventLinksBase()
{
    QString base = ServiceConfig::webUrl().toString(QUrl::RemovePath | QUrl::RemoveQuery |
                                                    QUrl::RemoveFragment);
    // The routes below begin with a slash, so every closing slash is removed to avoid a doubled
    // one.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

} // namespace

namespace EventLinks {

QString web(const QString &eventId, qint64 nowMs)
{
    return eventLinksBase() + QStringLiteral("/vaxel.fcgi#calendar-p-") + eventId +
           QStringLiteral("?ts=") + QString::number(nowMs);
}

QString mobile(const QString &eventId)
{
    return eventLinksBase() + QStringLiteral("/m/planner_entry.cgi?plannerid=") + eventId;
}

QString discussionWeb(const QString &eventId)
{
    return eventLinksBase() + QStringLiteral("/vaxel.fcgi#chat-thread?linktype=9&tid=") + eventId;
}

QString discussionMobile(const QString &eventId)
{
    return eventLinksBase() + QStringLiteral("/m/chat.cgi?linktype=9&pid=") + eventId;
}

} // namespace EventLinks
