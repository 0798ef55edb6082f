#pragma once

#include "utils/platform/notification_data.h"
#include "utils/platform/notification_platform.h"

#include <QList>
#include <QString>

// A notification platform that shows nothing and records what it was asked to do. Tests set
// `active` to the ids of notifications that are "showing".
class RecordingNotificationPlatform : public NotificationPlatform
{
public:
    QList<qint64> active;
    int activeQueries = 0;
    QList<NotificationData> shown;
    QList<qint64> cancelled;
    QStringList played;
    int permissionRequests = 0;
    // Every call in order: "show <id>", "cancel <id>".
    QStringList calls;
    ActionListener listener;

    QList<qint64> activeNotificationIds() override
    {
        ++activeQueries;
        return active;
    }
    // What `show` answers.
    bool showAnswer = true;
    bool show(const NotificationData &notification) override
    {
        shown.append(notification);
        calls.append(QStringLiteral("show %1").arg(notification.id));
        return showAnswer;
    }
    void cancel(qint64 id) override
    {
        cancelled.append(id);
        calls.append(QStringLiteral("cancel %1").arg(id));
    }
    void playAlarm(const QString &asset) override { played.append(asset); }
    void requestPermissions() override { ++permissionRequests; }
    void setActionListener(ActionListener l) override { listener = std::move(l); }
};
