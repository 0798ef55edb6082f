#pragma once

#include "utils/corvane/actor.h"

class Project;

#include <QDateTime>
#include <QList>
#include <QSharedPointer>
#include <QString>

#include <chrono>
#include <optional>

class Project;

// What `CalendarEvent::save` may change; every member is optional and only values that differ
// from the event's own are changed and sent.
struct CalendarEventChanges
{
    std::optional<QList<Actor>> actorList;
    std::optional<bool> allDay;
    // For a memo the whole text: its first line is the memo's title.
    std::optional<QString> description;
    std::optional<QDateTime> endTime;
    // Only "memo" and "memodone", and only for memos.
    std::optional<QString> eventType;
    std::optional<bool> isPublic;
    std::optional<QString> location;
    // The project is changed only with `setProject`: to `project`, or, when that is null, to
    // none (sent as project 0 without a name). A project without `setProject` is ignored.
    QSharedPointer<Project> project;
    bool setProject = false;
    std::optional<QDateTime> startTime;
    // Meetings only: a memo's title is the first line of its description.
    std::optional<QString> summary;
};

// What `CalendarEvent::create` takes besides the type, visibility and start. Either `endTime`
// or `duration` must be given; `endTime` wins.
struct CalendarEventCreateOptions
{
    std::optional<QString> description;
    std::optional<std::chrono::milliseconds> duration;
    std::optional<QDateTime> endTime;
    // The project the new event belongs to ("projectid" and "projectname"); none for none.
    QSharedPointer<Project> project;
};
