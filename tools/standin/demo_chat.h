#pragma once

#include "demo_team.h"

#include <QList>

#include <functional>

#include <optional>

class FakeService;
struct GatewayCommand;
struct HttpRequest;
struct FakeReply;
struct GatewayAnswer;

// The chat of the stand-in service: the demo team's channels and messages as living state,
// and the scripts of the chat commands over them. Posting, reading, holding, tagging and
// questions change the messages and move the chat change value, which the change poll
// reports, so the client's counts and lists follow what the user does.
//
//   "chat.getChannel"                the channel of "type"/"id" with its newest "count"
//                                    messages ("showMore" when older ones exist); a project,
//                                    person or meeting of the team (or one the client made)
//                                    without a channel gets a new empty one
//   "chat.getMessages"               the newest "msg-count" messages of "channel-obj"
//   "chat.updateChannel"             the messages of "channel-obj" from "last-msg-id" on
//   "chat.postmsg"                   keeps the message under the next server id and answers it
//                                    as "newMessage", echoing "pending-id"
//   "chat.clearmessages" (gateway)   marks "chatid" read ("chat.unclearmessages": unread)
//   "chat.holdMessage"               sets the hold of "chatid" to "st"
//   "chat.trackMessage"              makes "chatid" a question of "persona-id" ("st" true) or
//                                    none, answers the message as "msg"
//                                    (both look "chatid" up in the channel whose uid is
//                                    "channel-id": the server names channels by uid)
//   "chat.tagMessage"                sets "public-tags" and "private-tags" of "chatid"
//   "chat.getMessagesByProject"      (gateway) the channels of project "id" (all without one)
//                                    with their unread ("msg-mode" "unread") or held ("hold")
//                                    messages
//   "chat.getMessagesbyMentioning"   (gateway) the channels of "project-id" with the messages
//                                    that carry "tag" for the user
//   "chat.channel.links"             the summary of the discussion of "type"/"id"
//   "chat.updatechannels" (gateway)  unread and held entries per channel and the question and
//                                    mention counts per project
//
// A change the chat file would not take again (a hold, tags or a post of another type or
// beyond its range, by the rules of DemoKeptChat) is refused with the service's failure answer
// and leaves the chat as it was, whether the chat is kept or not; so are arguments that cannot
// be read ("Bad arguments").
class DemoChat
{
public:
    DemoChat(FakeService &service, const DemoTeam &team);

    // The chat change value the change poll reports; moves with every change of the chat.
    qint64 changeValue() const { return m_changeValue; }

    // The mode lists ("chat.getMessagesByProject", "chat.getMessagesbyMentioning") answer
    // after this long, so that a person can watch the overview load (default: at once).
    void setOverviewDelay(int ms) { m_overviewDelayMs = ms; }

    // A GET of this address of the stand-in makes a message of the team arrive (as when a
    // member writes on the web): unread, in the first project's channel, moving the chat
    // change value. It answers {"msgId": the message's id}.
    static constexpr const char *arrivalPath = "/standin/chat/arrive";
    // Bo, who writes the arriving messages.
    static constexpr qint64 arrivalPoster = 21;
    qint64 arriveMessage();

    // The events of the calendar as it stands (null for an unknown number), so that a meeting
    // the client made has a discussion too; without it, no meeting has one.
    void setEventLookup(std::function<Json(qint64 id)> lookup)
    {
        m_eventLookup = std::move(lookup);
    }

    // For the tests and the stand-in's own checks: the channels as they stand now.
    const QList<Json> &channels() const { return m_channels; }

    // Heard after every change of the chat (a post, a read, a hold, a tag, a question, an
    // arrival, a channel made), with the uid of the channel it changed.
    void setOnChanged(std::function<void(qint64 uid)> onChanged)
    {
        m_onChanged = std::move(onChanged);
    }

    // For DemoKeptChat, which lays the chat of an earlier run over the demo's. The channel of
    // the object `linkType`/`linkId`, made empty when it has none yet (under `uid` when no
    // channel has that one); null for an object the team, or the calendar, does not have.
    Json *channelFor(int linkType, qint64 linkId, qint64 uid = 0);
    // Puts `message`, kept from an earlier run, at the end of `channel` (one of `channels`),
    // under its own id when that is free, past the channel's last and at most
    // `largestKeptMessageId`, else the next free one.
    void addKept(Json &channel, Json message);
    // The largest id a kept message keeps: half of those a record may have. The ids of new
    // messages count on from the highest, and a channel's run in the order of their ids, so a
    // file that kept one at the end of the ids would leave no room for another message; from
    // here the next ones have room for as many again.
    static constexpr qint64 largestKeptMessageId = 4503599627370495; // 2^52 - 1

private:
    void scriptReads(FakeService &service);
    void scriptChanges(FakeService &service);
    void scriptOverview(FakeService &service);

    FakeReply getChannel(const Json &args);
    FakeReply postMessage(const Json &args);
    GatewayAnswer updateChannels() const;
    GatewayAnswer modeChannels(const Json &projectId, bool (*keep)(const Json &message)) const;
    FakeReply links(const Json &args) const;

    // The channel of a "channel-obj" (project: "uid", person: "personaId", other: "linkId").
    Json *channelOf(const Json &channelObject);
    Json *channelOfLink(const Json &type, const Json &linkId);
    Json *channelOfUid(qint64 uid);
    Json *messageOf(const Json &chatId);
    // The message "chatId" of the channel whose uid is `channelId` (the server names a
    // message's channel by its uid), or null.
    Json *messageIn(const Json &channelId, const Json &chatId);
    // A new empty channel for an object of the team that has none yet, under `uid` when no
    // channel has it (else the next free one).
    Json *newChannelFor(int linkType, qint64 linkId, qint64 uid = 0);
    // The uid of a new channel: the one after the highest while that is still an id a record
    // may have, else the lowest free one (a channel's uid says nothing of its order).
    qint64 newUid() const;
    // The channel without its messages, then `messages` under "messages".
    static Json describe(const Json &channel, Json messages, bool showMore);
    static Json newest(const Json &messages, qint64 count);
    bool mentionsMe(const Json &message) const;

    void changed(const Json &uid)
    {
        ++m_changeValue;
        if (m_onChanged)
            m_onChanged(uid.get<qint64>());
    }

    DemoTeam m_team;
    QList<Json> m_channels;
    qint64 m_nextMessageId = 80001;
    qint64 m_nextUid = 9201;
    qint64 m_changeValue = 1;
    int m_arrivals = 0;
    int m_overviewDelayMs = 0;
    std::function<Json(qint64 id)> m_eventLookup;
    std::function<void(qint64 uid)> m_onChanged;
};
