#pragma once

#include "utils/platform/notification_platform.h"

// The desktop build: no notification is shown, no sound is played, nothing is ever tapped.
class InactiveNotificationPlatform : public NotificationPlatform
{
public:
    QList<qint64> activeNotificationIds() override { return {}; }
    bool show(const NotificationData &) override { return false; }
    void cancel(qint64) override {}
    void playAlarm(const QString &) override {}
    void requestPermissions() override {}
    void setActionListener(ActionListener) override {}
};
