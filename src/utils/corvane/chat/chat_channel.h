#pragma once

#include "framework/completer.h"
#include "framework/lifeline.h"
#include "framework/route.h"
#include "framework/shared_run.h"
#include "utils/corvane/link_id.h"
#include "utils/extensions/json.h"
#include "utils/mixins/updater.h"

#include <QCoroTask>
#include <QEnableSharedFromThis>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class CalendarEvent;
class ChatMessage;
class Persona;

// One chat channel of the service: the discussion of one object (a project, a person, a
// calendar event, a task ...), named by its `LinkId`; the server numbers the channel itself
// with its uid, the client with a local `channelId` that its messages carry.
//
// A channel holds its messages by id (newest first), loads them ("chat.getChannel",
// "chat.getMessages"), merges what the server reports later ("chat.updateChannel"), posts new
// ones ("chat.postmsg") and offers the routes of its pages. Channels live in process-wide
// registries (by uid, by `LinkId`, by local number), so the chat lists, the chat service and
// the screens meet the same objects; the registries are emptied at sign-out (`removeAll`, and
// when the registry of cached objects is cleared). Views watch `changed()`; a screen that
// shows a channel also registers with `addListener`, so the chat service keeps that channel up
// to date.
//
// A message being posted stands at the front of `messages` until the server has answered;
// one whose post failed stays there with its error text, so screens can show it as failed.
class ChatChannel : public QObject, public QEnableSharedFromThis<ChatChannel>, public Updater
{
    Q_OBJECT
public:
    // The error text of a message the server did not take.
    static constexpr const char *postFailedText = "Unable to post this message to Corvane";
    // How many messages a load asks for.
    static constexpr int loadCount = 30;

    // --- Registries ---

    // The channel registered under the uid, else a new registered channel.
    static QSharedPointer<ChatChannel> shared(const LinkId &linkId, qint64 uid);
    static QSharedPointer<ChatChannel> fromUid(qint64 uid);
    static QSharedPointer<ChatChannel> fromChannelId(qint64 channelId);
    static QSharedPointer<ChatChannel> findFromLinkId(const LinkId &linkId);
    // The known channel of one entry of the "chat.updatechannels" answer ([0] link type as
    // value or name, [1] uid of task and planner channels, [4] person of person channels,
    // [5] link identifier of the others); null for an entry of five elements or fewer, an
    // unknown type or a channel not registered. Throws AnswerError for an entry
    // that is not a list or a value that is not an integer where one is read.
    static QSharedPointer<ChatChannel> findFromArray(const Json &entry);
    // Every registered channel, in the order of registration.
    static QList<QSharedPointer<ChatChannel>> all();
    // The channels that have listeners, in the order in which they gained their first.
    static QList<QSharedPointer<ChatChannel>> listenSet();

    // The channel of a channel description, with its messages ("messages", then
    // "tagsMessages") registered. Throws AnswerError "map doesn't have linkId or
    // channel type" or "map doesn't have a uid field" (also when neither the description nor
    // its first message has one), or for a value of the wrong kind.
    static QSharedPointer<ChatChannel> fromSiteMap(const Json &map);
    // The same for a load's answer, which may hold any number of messages: they are read in
    // slices (`readMessages`). Null when the channel left the registries meanwhile (the session
    // ended).
    static QCoro::Task<QSharedPointer<ChatChannel>> readSiteMap(Json map);

    // The channel of a `LinkId` as the server describes it ("chat.getChannel"; every channel
    // of the answer is registered); null when the answer names no channel of that link.
    // Callers share one load per link and session; a finished load is kept for the session,
    // a failed one is not (the next call asks again). Fails when the command fails, the
    // answer has no data or a description is bad, or the session ended meanwhile.
    static QCoro::Task<QSharedPointer<ChatChannel>> getChannel(LinkId linkId);

    // The registered channels for "chat.updatechannels": per channel its link type's value,
    // link identifier, 1 when listened to (else 0) and newest server message id ("#[none]"
    // without one), joined with "," inside "[" and "]".
    static QString updateChannelsArgs();

    // Empties the registries by uid, link and number, the listened channels and the posts
    // made. Channels still held elsewhere stay usable.
    static QCoro::Task<> removeAll();
    // Forgets the channel loads of the session (at sign-in and sign-out).
    static void forgetLoads();

    // The time a read of an answer's messages takes on the window's thread before it lets the
    // window paint (`readMessages`); tests shorten it to read one message a turn.
    static std::chrono::milliseconds readSlice();
    // None restores the default (`TurnBudget::slice`).
    static void setReadSlice(std::optional<std::chrono::milliseconds> slice);

    // --- The channel ---

    const LinkId &linkId() const { return m_linkId; }
    qint64 uid() const { return m_uid; }
    qint64 channelId() const { return m_channelId; }
    bool hasProjectId() const { return m_hasProjectId; }
    // The channel's project; none without one (also when the server sent null).
    std::optional<qint64> projectId() const { return m_projectId; }
    QSharedPointer<Persona> persona() const { return m_persona; }
    const std::optional<QString> &channelName() const { return m_channelName; }
    // The server reported older messages; `moreId` is the last message of that description.
    bool showMore() const { return m_showMore; }
    std::optional<qint64> moreId() const { return m_moreId; }

    // The channel as a person knows it, as its header names it: the meeting's summary once the
    // meeting is loaded, else the channel's name, else the other person of a private chat, else
    // the kind of its object ("Project").
    QString title() const;

    // Merges a channel description: its messages under `messagesKey`, "showMore",
    // "projectId" (from the first description that has the key), "channelName", "personaId";
    // notifies. A bad message element throws AnswerError; the ones before it stay.
    void registerMap(const Json &map, const char *messagesKey = "messages");
    // Files a message under its id. A message the channel holds already under that id takes
    // over the new one's values (read flag not within its read window), so everything that
    // watches it stays with the same object; answers the object the channel holds.
    QSharedPointer<ChatMessage> registerMessage(const QSharedPointer<ChatMessage> &message);
    // The message under an id, null when none.
    QSharedPointer<ChatMessage> message(qint64 msgId) const;

    // The messages, newest first: the ones being posted or whose post failed, then the
    // channel's by id. A copy (shared until either changes), so a caller may go through it
    // while the channel changes.
    QList<QSharedPointer<ChatMessage>> messages();
    // The newest message stored on the server (id at most 2^52); none without one.
    std::optional<qint64> lastMessageId() const;
    // `lastMessageId` + 1, or none.
    std::optional<qint64> newMessageId() const;

    // Loads the latest messages ("chat.getMessages"); failures are logged, what the channel
    // has stays.
    QCoro::Task<> getMessages();
    // Asks the server for the messages after the newest one ("chat.updateChannel"). One
    // update runs at a time: a request while one runs makes it run once more before its
    // result completes. Failures are logged. Never fails.
    QFuture<void> update() { return updateNow(); }
    // Ends the offer of older messages (nothing is sent, nobody is notified).
    void getMore();

    // The channel as the server's channel object (block-notation object form).
    Json baseChannelObj() const;
    // Appends the channel's four items of `updateChannelsArgs`.
    void addChannelArgs(QStringList &list) const;

    // Posts a local message ("chat.postmsg"): it shows at the front of `messages` at once,
    // as saving; answered, it takes the server's id, author, date, tags and text and joins
    // the channel's messages; refused, it keeps its place with the error text, and the person
    // is told (`NotTakenChanges`) unless the session ended meanwhile. Answers whether the
    // server stored it. The same message posted again sends nothing (a warning is
    // noted) and answers the first post's result.
    QCoro::Task<bool> post(QSharedPointer<ChatMessage> message);

    // The calendar event of a planner channel (loaded on first use), null for other channels.
    QSharedPointer<CalendarEvent> event();
    using QObject::event;
    // The route of the channel's page: an event's page for a planner channel, else the
    // channel's own page.
    Route route();
    // The route of the channel's chat page: an event's chat for a planner channel, else the
    // channel's own page.
    Route channelRoute();

    // A screen showing the channel: the chat service keeps listened channels up to date. A
    // listener is counted once and drops out by itself when it is destroyed.
    void addListener(QObject *listener);
    void removeListener(QObject *listener);
    bool hasListeners() const { return !m_listeners.isEmpty(); }

    // Notifies the channel's watchers.
    void notifyListeners() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

protected:
    // One "chat.updateChannel" (`update`).
    QCoro::Task<void> updater() override;

private:
    ChatChannel(const LinkId &linkId, qint64 uid);

    static QCoro::Task<QSharedPointer<ChatChannel>> runGetChannel(LinkId linkId);
    // The link and uid of a channel description; throws as `fromSiteMap` says.
    static std::pair<LinkId, qint64> siteMapKey(const Json &map);
    // Throws AnswerError for a value of the wrong kind among a description's fields, before
    // anything changes.
    static void checkMapFields(const Json &map);
    // Takes a description's fields once its messages are in (`last`: the last one read) and
    // notifies.
    void takeMapFields(const Json &map, const QSharedPointer<ChatMessage> &last);
    // Whether the registries hold this channel (the session that loaded it goes on).
    bool isRegistered() const;

    struct Read
    {
        int registered = 0;
        QSharedPointer<ChatMessage> last;
    };
    // Files the messages of an answer's list (`registerMessage`); a bad one is logged (`what`
    // names the answer) and passed over. A channel may be sent tens of thousands of messages:
    // they are read in slices of the turn budget, so the window paints and takes input between
    // them (a channel of 60,000 read at once held it for seconds). Reads of one channel file
    // their messages in the order they began, each after the one before (`m_reads`), so a later
    // answer's values stay. None when the channel left the registries meanwhile: the rest is
    // dropped.
    QCoro::Task<std::optional<Read>> readMessages(Json list, QString what);
    static QCoro::Task<std::optional<Read>> noRead();
    // One read in its turn; `waited`: another read went before it.
    QCoro::Task<std::optional<Read>> readInTurn(Json list, QString what, bool waited);
    void dropMessagesCache() { m_messagesCache.reset(); }
    void listenerGone(QObject *listener);
    QCoro::Task<bool> runPost(QSharedPointer<ChatMessage> message);

    LinkId m_linkId;
    qint64 m_uid = 0;
    qint64 m_channelId = 0;
    bool m_hasProjectId = false;
    std::optional<qint64> m_projectId;
    QSharedPointer<Persona> m_persona;
    std::map<qint64, QSharedPointer<ChatMessage>, std::greater<>> m_messageMap;
    // Local messages being posted or whose post failed, newest first.
    QList<QSharedPointer<ChatMessage>> m_unsent;
    std::optional<QList<QSharedPointer<ChatMessage>>> m_messagesCache;
    bool m_showMore = false;
    std::optional<qint64> m_moreId;
    std::optional<QString> m_channelName;
    QSharedPointer<CalendarEvent> m_event;
    std::optional<Route> m_route;
    QList<QObject *> m_listeners;
    // The reads of answers' messages, one at a time in the order they began.
    SharedRun<std::optional<Read>> m_reads;
    // Last: ends first, before anything a continuation might still touch.
    Lifeline m_lifeline;
};
