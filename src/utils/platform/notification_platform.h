#pragma once

#include "utils/extensions/json.h"

#include <QList>
#include <QString>

#include <functional>

struct NotificationData;

// A tap on a notification or on one of its buttons, as the platform reports it.
struct NotificationAction
{
    qint64 id = 0;    // the notification's id
    QString actionId; // the button's key; empty for a tap on the notification
    Json payload;     // the payload the notification was shown with; null when none

    // The whole action as a map: "id", "actionId", "payload".
    Json toMap() const;
};

// What the meeting notifications need of the platform: showing, updating and cancelling local
// notifications, the ones showing now, the alarm sound and the taps. The desktop build has
// none of these (`InactiveNotificationPlatform`); the bookkeeping runs all the same.
class NotificationPlatform
{
public:
    using ActionListener = std::function<void(const NotificationAction &)>;

    virtual ~NotificationPlatform() = default;

    // The ids of the notifications showing now.
    virtual QList<qint64> activeNotificationIds() = 0;
    // Shows the notification, or updates the one showing under the same id; answers whether
    // it shows (false where the platform has no notifications, or refused it).
    virtual bool show(const NotificationData &notification) = 0;
    // Dismisses the notification; nothing when none shows under the id.
    virtual void cancel(qint64 id) = 0;
    // Plays an alarm sound asset ("assets/sounds/meeting_3.mp3").
    virtual void playAlarm(const QString &asset) = 0;
    virtual void requestPermissions() = 0;
    // Where taps on notifications go.
    virtual void setActionListener(ActionListener listener) = 0;
};
