#pragma once

#include "framework/enum_table.h"
#include "utils/extensions/json.h"

#include <QList>
#include <QString>

// The two channels meeting notifications go out on; a platform with local notifications is
// configured with them.
enum class Channel { meeting, meetingWithVibrate };

struct ChannelInfo
{
    const char *key;
    const char *name;
    const char *description;
    quint32 color; // ARGB
    bool alertOnlyOnce;
    QList<int> vibrationPattern; // milliseconds; empty for none
};

// The channel definitions, in channel order.
const EnumTable<Channel, ChannelInfo> &enumTableOf(Channel);

namespace ChannelEx {

// The channel definitions (the enumeration's table).
const EnumTable<Channel, ChannelInfo> &notificationList();
// "meeting_v3", "meetingWithVibrate_v4".
QString key(Channel channel);

} // namespace ChannelEx

// A button on a notification.
struct NotificationButton
{
    QString key;
    QString label;

    friend bool operator==(const NotificationButton &, const NotificationButton &) = default;
};

// What a meeting notification shows: built for an `events` row at a given minute.
struct NotificationData
{
    qint64 id = 0; // the row's rowid
    QString channelKey;
    QString title; // HTML
    QString body;  // HTML
    Json payload;  // {"rowid", "id", "state"}, all texts
    bool bigText = true;
    // Only an upcoming meeting has buttons.
    QList<NotificationButton> actions;
    // The meeting has finished.
    bool ended = false;
};
