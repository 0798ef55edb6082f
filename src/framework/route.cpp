/*
 * Builds the routes that carry parameters, writing each parameter three times: into the path, the
 * params map and the typed args record. The three must agree, and since the base is filled by
 * position, the braces follow the field order of Route.
 */
#include "framework/route.h"

EventPage::EventPage(const QString &id)
    : Route{QStringLiteral("EventPage"),
            QStringLiteral("/event/") + id,
            {{QStringLiteral("id"), id}},
            EventPageArgs{id, std::nullopt},
            {},
            {}}
{}

EventChatRoute::EventChatRoute(const QString &id)
    : Route{QStringLiteral("EventChatRoute"),
            QStringLiteral("/event/%1/chat").arg(id),
            {{QStringLiteral("id"), id}},
            EventChatRouteArgs{id, std::nullopt},
            {},
            {}}
{}

// The id comes first here but the type leads in the path: id "12", type "3" and uid "u7" give
// "/chat/3/12/u7". The three-argument arg() fills all places in one pass, so a "%1" inside a value
// stays as it is.
ChatChannelRoute::ChatChannelRoute(const QString &id, const QString &type, const QString &uid)
    : Route{QStringLiteral("ChatChannelRoute"),
            QStringLiteral("/chat/%1/%2/%3").arg(type, id, uid),
            {{QStringLiteral("type"), type},
             {QStringLiteral("id"), id},
             {QStringLiteral("uid"), uid}},
            ChatChannelRouteArgs{type, id, uid, std::nullopt},
            {},
            {}}
{}

ToolboxPageRoute::ToolboxPageRoute(const QString &page)
    : Route{QStringLiteral("ToolboxPageRoute"),
            QStringLiteral("/toolbox/") + page,
            {{QStringLiteral("page"), page}},
            ToolboxPageRouteArgs{page, std::nullopt},
            {},
            {}}
{}
