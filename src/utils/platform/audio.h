#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

// The "audio" channel to native code: which notifications the device shows, its notification
// channels, a sound played and the device vibrated. Reading never fails its caller: a failure
// (no native side, as on the desktop; an answer that is not a list; an element of the wrong
// kind) is printed to the console and the elements read before it are answered. Playing and
// vibrating are done by the mobile builds' native side only; the desktop plays and vibrates
// nothing.
class Audio
{
public:
    static constexpr const char *channelName = "audio";

    // "getActiveNotifications": the ids of the notifications shown now.
    static QCoro::Task<QList<qint64>> getActiveNotifications();
    // "listNotificationChannels": the names of the device's notification channels.
    static QCoro::Task<QStringList> notificationChannelList();
    // Prints "Audio.play"; the desktop plays nothing. Never fails.
    static QCoro::Task<> play(QString asset, QString kind);
    // The desktop vibrates nothing. Never fails.
    static QCoro::Task<> vibrate(QList<qint64> pattern);
};
