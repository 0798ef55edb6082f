#pragma once

#include <QString>

// The permanent web addresses of a calendar event on the service's web host
// (`ServiceConfig::webUrl`). They are joined as text: the web application's part after "#" is
// its own route, not an address fragment to be encoded.
namespace EventLinks {

// The web application's page of the event, "<web host>/vaxel.fcgi#calendar-p-<id>?ts=<ms>";
// `nowMs` (the time of asking, in milliseconds since the epoch) makes the address new each time.
QString web(const QString &eventId, qint64 nowMs);
// The text-only page of the event, "<web host>/m/planner_entry.cgi?plannerid=<id>".
QString mobile(const QString &eventId);

// The meeting's discussion on the web application, "<web host>/vaxel.fcgi#chat-thread?linktype=9&
// tid=<id>", and its text-only page, "<web host>/m/chat.cgi?linktype=9&pid=<id>".
QString discussionWeb(const QString &eventId);
QString discussionMobile(const QString &eventId);

} // namespace EventLinks
