#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// What `Database::saveEvent` takes from a calendar event: the row's contents and the two
// decisions the event makes about the table.
struct EventRecord
{
    QString id;
    std::optional<QString> eventType;
    QDateTime startTime;
    QDateTime endTime;
    std::optional<QString> summary;
    std::optional<QString> description;
    std::optional<QString> location;
    std::optional<QString> actorsString; // the actor-list text
    bool shouldNotify = false;           // a meeting the user is active in, not all-day
    bool allDay = false;
    bool isPublic = false;
    // A kept type that ended less than 3 days ago and is not deleted.
    bool shouldSaveToDatabase = false;
    // A kept type (its row may exist).
    bool mightBeInTable = false;
};
