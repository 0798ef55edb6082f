#pragma once

#include <QObject>

// What chat messages and channels tell the parts of the chat model that keep summaries of
// them (the chat modes' lists, the tracked links of a discussion). Those connect with a
// context object, so a listener that goes away is disconnected; the messages and channels
// need not know them.
class ChatSignals : public QObject
{
    Q_OBJECT
public:
    static ChatSignals &instance();

Q_SIGNALS:
    // A message's read flag changed, by the user or by a server answer: lists of unread
    // messages built before are out of date.
    void readChanged();
    // The user changed the read flag of a message of the channel with this local number, or
    // posted in it: the counts of that channel's discussion are out of date.
    void channelTouched(qint64 channelId);

private:
    using QObject::QObject;
};
