/*
 * Holds the fixed table that ties each notification channel to its key, texts, colour and alert
 * behaviour, and looks up a channel's key in it. The table is a function-local static, built on
 * first use and handed out by reference afterwards.
 */
#include "utils/platform/notification_data.h"

const EnumTable<Channel, ChannelInfo> &enumTableOf(Channel)
{
    // The general icon colour of the service.
    constexpr quint32 iconColor = 0xFF00B0DC;
    static const EnumTable<Channel, ChannelInfo> table(
        "Channel", {
                       {Channel::meeting,
                        "meeting",
                        {"meeting_v3",
                         "Meeting",
                         "Displays upcoming meeting information",
                         iconColor,
                         true,
                         {}}},
                       {Channel::meetingWithVibrate,
                        "meetingWithVibrate",
                        {"meetingWithVibrate_v4",
                         "Meeting with alert",
                         "Vibration (and audiable alert)",
                         iconColor,
                         false,
                         {50, 100, 50, 100, 50, 100, 50}}},
                   });
    return table;
}

const EnumTable<Channel, ChannelInfo> &ChannelEx::notificationList()
{
    return enumTable<Channel>();
}

QString ChannelEx::key(Channel channel)
{
    // This is the key inside `ChannelInfo`, not the table's own name for the value:
    // `Channel::meeting` gives "meeting_v3", not "meeting".
    return QString::fromLatin1(notificationList().info(channel).key);
}
