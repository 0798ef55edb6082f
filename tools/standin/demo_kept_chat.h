#pragma once

#include "demo_team.h"

#include <QHash>
#include <QList>
#include <QString>

class DemoChat;

// What happened to the stand-in's chat, kept in a file from one run to the next as the service
// keeps it: the messages posted (by the client, or arrived from the team), and the client's
// reads, holds, tags and questions of the demo's own messages. The demo chat is made anew
// around each run's today; the kept state is laid over it again, each channel found by the
// object it belongs to (a project, a person, a meeting of the demo week by its key in
// `DemoTeam::eventKeys`, a meeting the client made by its number) and each demo message by its
// text as made, numbered from its second time in the channel on ("OK", "OK #2").
//
//   {"channels": [{"type": 2, "id": 1,                 (a project, person or made meeting)
//                  "event": "Design review",           (a meeting of the demo week, for "id")
//                  "uid": 9201,                        (a channel the demo does not have)
//                  "changes": {"<message key>": {"read": true, "hold": 1, "people_tags": "",
//                                                "public_tags": "", "private_tags": ""}},
//                  "added": [message, ...]}]}
//
// A change holds each of those fields whose value differs from the message as made; an added
// message is kept whole, under its id when that is still free. What this run's chat lacks (a
// channel of an object the team no longer has, a message no longer in its conversation) is
// kept in the file as it was; the discussion of a meeting the client made is dropped once the
// calendar no longer has the meeting, so a meeting made later under its number starts empty.
class DemoKeptChat
{
public:
    DemoKeptChat(DemoChat &chat, const DemoTeam &team, QString path);

    // Reads the file (none yet: nothing is kept) and lays what it holds over the chat. Throws
    // DemoKeptDamage, with the chat left as it was, when the file cannot be read or is
    // damaged: every record is checked first, each field the answers use for its type and
    // range.
    void load();
    // The chat changed in the channel `uid`: the file is written anew.
    void changed(qint64 uid);

    // The rules of the file's records, which the chat's commands keep to as well, with a file
    // or without, so that what a command leaves is always taken again by the next run. Each
    // throws DemoKeptDamage naming `what` and the field.
    //
    // A message as posted.
    static void checkPosted(const Json &message, const QString &what);
    // The fields of a message a read, a hold or tags change (those it changes).
    static void checkChanged(const Json &change, const QString &what);
    // The link type of a channel's object.
    static void checkLinkType(const Json &type, const QString &what);

private:
    // A demo channel as made: its messages by id and by key.
    struct MadeChannel
    {
        QHash<qint64, QString> keyOf;
        QHash<QString, qint64> idOf;
        QHash<qint64, Json> made;
    };

    // The kept entry of `channel` as it stands; null when it is as made.
    Json entryOf(const Json &channel) const;
    // The entry's "type" with its "event" or "id".
    Json identityOf(const Json &channel) const;
    // Throws DemoKeptDamage naming `what` and the field when the entry is damaged.
    static void checkEntry(const Json &entry, const QString &what);
    void write() const;

    DemoChat &m_chat;
    QString m_path;
    QHash<qint64, QString> m_eventKeyOf;
    QHash<QString, qint64> m_eventIdOf;
    // The demo's channels as made, by uid.
    QHash<qint64, MadeChannel> m_made;
    // The entry of each channel as it stands, by uid (null: nothing to keep).
    QHash<qint64, Json> m_entries;
    // Kept changes of messages this run's channel does not have, by the channel's uid.
    QHash<qint64, Json> m_unplaced;
    // Entries of channels this run's chat does not have, as they were.
    QList<Json> m_elsewhere;
};
