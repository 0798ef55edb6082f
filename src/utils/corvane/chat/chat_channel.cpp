/*
 * Keeps one object per chat channel and merges into it the messages and fields the server sends.
 * Maps enter through `shared`, which registers the channel in process-wide tables; their messages
 * then go through `registerMessage`, which keeps one object per message id. Long lists are read in
 * turns, one read at a time per channel, so the window stays responsive. Coroutines therefore
 * check after each wait that the channel still lives, and the sliced reads also that it is still
 * registered. Posts and channel loads are shared runs held by the tables, so callers asking for
 * the same thing get the same result.
 */
#include "utils/corvane/chat/chat_channel.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "framework/owned_sleep.h"
#include "framework/shared_run.h"
#include "framework/turn_budget.h"
#include "utils/corvane/answer_error.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/chat/chat_commands.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/chat/chat_signals.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/item.h"
#include "utils/corvane/not_taken_changes.h"
#include "utils/corvane/persona.h"
#include "utils/extensions/string_colors.h"
#include "utils/platform/time_uuid.h"
#include "utils/rebol_tools.h"
#include "utils/version.h"

#include <QCoroFuture>
#include <QHash>

#include <memory>
#include <stdexcept>

namespace {

using ChannelLoad = SharedRun<QSharedPointer<ChatChannel>>;

// The process-wide registries of the channels.
struct ChatRegistries
{
    // By uid, in the order of registration.
    QList<QSharedPointer<ChatChannel>> ordered;
    // The table `shared` checks for duplicates, so a uid has at most one registered channel.
    QHash<qint64, QSharedPointer<ChatChannel>> byUid;
    // Holds one channel per link: a channel registered later under the same link but another uid
    // takes the earlier one's place here, while both stay in `ordered`.
    QHash<LinkId, QSharedPointer<ChatChannel>> byLink;
    QHash<qint64, QSharedPointer<ChatChannel>> byChannelId;
    // The channels with at least one listener; `addListener` and `listenerGone` keep it so.
    QList<QSharedPointer<ChatChannel>> listening;
    // The result of each post, under the message's id (also under its server id once
    // answered): a message posted again gets the first post's result.
    KeyedSharedRun<qint64, bool> posting{KeyedSharedRun<qint64, bool>::Keep::result};
    // The channel loads of the session, one per link.
    QHash<LinkId, std::shared_ptr<ChannelLoad>> loads;
    // Local channel numbers are unique for the whole run.
    qint64 lastChannelId = 0;
};

// Made on first use and never deleted, so the tables outlive every static object and no channel is
// destroyed during process exit on their account.
ChatRegistries &chatRegistries()
{
    // The initializer runs once, so the sign-out signal is connected a single time.
    static ChatRegistries *registries = [] {
        auto *made = new ChatRegistries;
        // Sign-in and sign-out clear the cached objects: the chat of the last session goes too.
        QObject::connect(&Item::registrySignals(), &ItemRegistrySignals::clearAllChats,
                         &Item::registrySignals(), [] {
                             detached(ChatChannel::removeAll(),
                                      QStringLiteral("Removing the chat channels"));
                             // `removeAll` leaves the loads alone. Kept past this point, a
                             // finished load would answer the next session with a channel that is
                             // no longer registered.
                             ChatChannel::forgetLoads();
                         });
        return made;
    }();
    return *registries;
}

// An element of a "chat.updatechannels" entry that must be an integer.
qint64 chatEntryInteger(const Json &entry, size_t index)
{
    const Json &value = entry.at(index);
    // Strict on purpose of type: 12 passes, while 12.0 and "12" throw.
    if (!value.is_number_integer())
        throw AnswerError(QStringLiteral("Chat entry: element %1 is not an integer").arg(index));
    return value.get<qint64>();
}

// The name of a channel in log lines: its uid, then link type and link id, since a uid alone does
// not show what the channel belongs to.
QString chatChannelWhat(const ChatChannel &channel)
{
    return QStringLiteral("Chat channel %1 (%2 %3)")
        .arg(channel.uid())
        .arg(enumName(channel.linkId().channelType))
        .arg(channel.linkId().id);
}

} // namespace

// Neither registers the channel nor gives it its local number; `shared` does both right after.
ChatChannel::ChatChannel(const LinkId &linkId, qint64 uid)
    : Updater(this), m_linkId(linkId), m_uid(uid)
{}

// --- Registries ---

QSharedPointer<ChatChannel> ChatChannel::shared(const LinkId &linkId, qint64 uid)
{
    // The uid alone decides: when it is known, the channel held is returned and `linkId` is
    // ignored.
    ChatRegistries &r = chatRegistries();
    if (auto found = r.byUid.value(uid))
        return found;
    // Deletion goes through the event loop, so a channel whose last reference is dropped inside
    // one of its own signal handlers or methods is not destroyed under the running code.
    QSharedPointer<ChatChannel> channel(new ChatChannel(linkId, uid), &QObject::deleteLater);
    // Numbers start at 1 and go on across sessions, because `removeAll` does not reset the
    // counter; a number from an earlier session therefore never finds a new channel.
    channel->m_channelId = ++r.lastChannelId;
    r.ordered.append(channel);
    r.byUid.insert(uid, channel);
    r.byLink.insert(linkId, channel);
    r.byChannelId.insert(channel->m_channelId, channel);
    return channel;
}

QSharedPointer<ChatChannel> ChatChannel::fromUid(qint64 uid)
{
    return chatRegistries().byUid.value(uid);
}

QSharedPointer<ChatChannel> ChatChannel::fromChannelId(qint64 channelId)
{
    return chatRegistries().byChannelId.value(channelId);
}

QSharedPointer<ChatChannel> ChatChannel::findFromLinkId(const LinkId &linkId)
{
    return chatRegistries().byLink.value(linkId);
}

QSharedPointer<ChatChannel> ChatChannel::findFromArray(const Json &entry)
{
    // An entry that is no list throws, whereas a short list or an unknown type answers null, as
    // does a channel not registered here.
    if (!entry.is_array())
        throw AnswerError(QStringLiteral("Chat entry: not a list"));
    // Elements up to index 5 are read below, so at least six are needed.
    if (entry.size() <= 5)
        return nullptr;
    const std::optional<LinkType> type = LinkTypes::fromAnything(entry[0]);
    if (!type)
        return nullptr;
    // The element that identifies the channel depends on the type: index 1 holds the uid for tasks
    // and planners, index 4 the persona's id, index 5 the link id of the others. A null at index 5
    // counts as link id 0.
    switch (*type) {
    case LinkType::task:
    case LinkType::planner:
        return fromUid(chatEntryInteger(entry, 1));
    case LinkType::persona:
        return findFromLinkId(LinkId(LinkType::persona, chatEntryInteger(entry, 4)));
    default:
        return findFromLinkId(LinkId(*type, entry[5].is_null() ? 0 : chatEntryInteger(entry, 5)));
    }
}

QList<QSharedPointer<ChatChannel>> ChatChannel::all()
{
    // The caller gets its own list, so it may go on iterating while channels are registered or
    // removed.
    return chatRegistries().ordered;
}

QList<QSharedPointer<ChatChannel>> ChatChannel::listenSet()
{
    return chatRegistries().listening;
}

std::pair<LinkId, qint64> ChatChannel::siteMapKey(const Json &map)
{
    // The link and the uid are both required, and this check comes before a channel is made, so a
    // map lacking either leaves the registries untouched.
    const std::optional<LinkId> linkId = LinkId::fromMap(map);
    if (!linkId)
        throw AnswerError(QStringLiteral("map doesn't have linkId or channel type"),
                          QStringLiteral("linkId"));
    std::optional<qint64> uid;
    // A null or missing value leaves `uid` empty so that the next source is tried; a value of
    // another type throws instead of falling through.
    const auto readUid = [&uid](const Json *value) {
        if (!value || value->is_null())
            return;
        if (!value->is_number_integer())
            throw AnswerError(QStringLiteral("A chat channel whose uid is not an integer"),
                              QStringLiteral("uid"));
        uid = value->get<qint64>();
    };
    // The map's own uid wins, else the first message's is taken: {"uid": null, "messages":
    // [{"uid": 42}]} gives 42.
    readUid(jsonMember(map, "uid"));
    if (!uid) {
        const Json *messages = jsonMember(map, "messages");
        if (messages && messages->is_array() && !messages->empty())
            readUid(jsonMember(messages->front(), "uid"));
    }
    if (!uid)
        throw AnswerError(QStringLiteral("map doesn't have a uid field"), QStringLiteral("uid"));
    return {*linkId, *uid};
}

QSharedPointer<ChatChannel> ChatChannel::fromSiteMap(const Json &map)
{
    // Reads the whole map in one go, without yielding to the event loop; `readSiteMap` is the
    // sliced counterpart.
    const auto [linkId, uid] = siteMapKey(map);
    auto channel = shared(linkId, uid);
    channel->registerMap(map);
    channel->registerMap(map, "tagsMessages");
    return channel;
}

QCoro::Task<QSharedPointer<ChatChannel>> ChatChannel::readSiteMap(Json map)
{
    // Must come before the loop, which moves the messages out of the map: the uid may have to be
    // read from the first of them.
    const auto [linkId, uid] = siteMapKey(map);
    // Held here, the channel lives to the end of the read.
    const QSharedPointer<ChatChannel> channel = shared(linkId, uid);
    // As `fromSiteMap`: the messages, then those of the tags, the fields taken after each list.
    for (const char *key : {"messages", "tagsMessages"}) {
        // Checked before the list is read, so a map with a bad field throws before any of its
        // messages is registered.
        checkMapFields(map);
        // The list is moved out, not copied, which lets `readInTurn` free each element as it goes.
        // A missing key gives a null, which reads as an empty list.
        Json list = map.contains(key) ? std::exchange(map[key], Json()) : Json();
        // An empty result means the channel was removed meanwhile; the null pointer passes that on
        // to `runGetChannel`.
        const std::optional<Read> read = co_await channel->readMessages(std::move(list), QString());
        if (!read)
            co_return QSharedPointer<ChatChannel>();
        channel->takeMapFields(map, read->last);
    }
    co_return channel;
}

QCoro::Task<QSharedPointer<ChatChannel>> ChatChannel::getChannel(LinkId linkId)
{
    // Callers asking for the same link share one load, and later callers get its kept result
    // without another request.
    ChatRegistries &r = chatRegistries();
    std::shared_ptr<ChannelLoad> load = r.loads.value(linkId);
    if (!load) {
        load = std::make_shared<ChannelLoad>(ChannelLoad::Keep::result);
        r.loads.insert(linkId, load);
    }
    // The run's own function holds the load weakly; a strong pointer would make the load keep
    // itself alive.
    std::weak_ptr<ChannelLoad> weak = load;
    const QFuture<QSharedPointer<ChatChannel>> loaded = load->join([linkId, weak] {
        // A failed load is not kept: the next request asks the server again.
        return [](LinkId link,
                  std::weak_ptr<ChannelLoad> run) -> QCoro::Task<QSharedPointer<ChatChannel>> {
            try {
                co_return co_await runGetChannel(link);
            } catch (...) {
                if (const auto failed = run.lock()) {
                    failed->forget();
                    ChatRegistries &registries = chatRegistries();
                    // While this load ran, a sign-out may have cleared the table and a new request
                    // put another load under the same link; that one must stay.
                    if (registries.loads.value(link) == failed)
                        registries.loads.remove(link);
                }
                throw;
            }
        }(linkId, weak);
    });
    co_return co_await loaded;
}

QCoro::Task<QSharedPointer<ChatChannel>> ChatChannel::runGetChannel(LinkId linkId)
{
    std::optional<Json> channels = co_await ChatCommands::getChannel(linkId, loadCount);
    // Thrown rather than answered as null, so that `getChannel` forgets the load; a null returned
    // here would be kept as the link's result.
    if (!channels)
        throw CorvaneException(QStringLiteral("The session ended"));
    QSharedPointer<ChatChannel> found;
    // The answer may hold several channels: each is read and registered, and the first with the
    // requested link is the result. If none has it, the result is null.
    for (Json &element : *channels) {
        const QSharedPointer<ChatChannel> channel = co_await readSiteMap(std::move(element));
        if (!channel)
            throw CorvaneException(QStringLiteral("The session ended"));
        if (!found && channel->linkId() == linkId)
            found = channel;
    }
    co_return found;
}

QString ChatChannel::updateChannelsArgs()
{
    QStringList items;
    // All channels share one flat list, four elements each as `addChannelArgs` appends them: two
    // channels give a list of eight, with no inner brackets.
    for (const auto &channel : std::as_const(chatRegistries().ordered))
        channel->addChannelArgs(items);
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

QCoro::Task<> ChatChannel::removeAll()
{
    // Channels still held elsewhere live on, but `isRegistered` now answers false for them, which
    // is what stops their reads under way.
    ChatRegistries &r = chatRegistries();
    r.ordered.clear();
    r.byUid.clear();
    r.byLink.clear();
    r.byChannelId.clear();
    r.listening.clear();
    r.posting.forgetAll();
    co_return;
}

void ChatChannel::forgetLoads()
{
    chatRegistries().loads.clear();
}

namespace {

std::optional<std::chrono::milliseconds> &chatReadSlice()
{
    // Empty means that `TurnBudget::slice` applies; setting nullopt goes back to it.
    static std::optional<std::chrono::milliseconds> slice;
    return slice;
}

} // namespace

std::chrono::milliseconds ChatChannel::readSlice()
{
    return chatReadSlice().value_or(TurnBudget::slice);
}

void ChatChannel::setReadSlice(std::optional<std::chrono::milliseconds> slice)
{
    chatReadSlice() = slice;
}

// --- Merging server data ---

void ChatChannel::checkMapFields(const Json &map)
{
    // `takeMapFields` converts this value without a further check, so another type has to be
    // caught here. A missing or null one is fine.
    const Json *projectId = jsonMember(map, "projectId");
    if (projectId && !projectId->is_null() && !projectId->is_number_integer())
        throw AnswerError(QStringLiteral("A chat channel whose projectId is not an integer"),
                          QStringLiteral("projectId"));
    // Unlike the project's id, this one may also be text.
    const Json *personaId = jsonMember(map, "personaId");
    if (personaId && !personaId->is_null() && !personaId->is_number_integer() &&
        !personaId->is_string())
        throw AnswerError(QStringLiteral("A chat channel whose personaId is not an identifier"),
                          QStringLiteral("personaId"));
    const Json *name = jsonMember(map, "channelName");
    if (name && !name->is_null() && !name->is_string())
        throw AnswerError(QStringLiteral("A chat channel whose channelName is not text"),
                          QStringLiteral("channelName"));
}

void ChatChannel::registerMap(const Json &map, const char *messagesKey)
{
    // What would fail is checked before anything changes.
    checkMapFields(map);
    QSharedPointer<ChatMessage> last;
    if (const Json *list = jsonMember(map, messagesKey); list && list->is_array()) {
        for (const Json &element : *list) {
            try {
                // The list is walked to its end, so `last` is the last message that could be read;
                // elements that failed do not change it.
                last = registerMessage(ChatMessage::fromSite(element, m_channelId));
            } catch (const std::exception &error) {
                // One bad message does not cost the channel the others.
                Log::error(chatChannelWhat(*this) + QStringLiteral(", a message cannot be read: ") +
                           QString::fromUtf8(error.what()));
            }
        }
    }
    takeMapFields(map, last);
}

// Expects a map that passed `checkMapFields`. The fields follow different rules when the map lacks
// them: the name is cleared, `m_showMore` turns false, and persona and project stay as they were.
void ChatChannel::takeMapFields(const Json &map, const QSharedPointer<ChatMessage> &last)
{
    const Json *projectId = jsonMember(map, "projectId");
    const Json *personaId = jsonMember(map, "personaId");
    const Json *name = jsonMember(map, "channelName");
    dropMessagesCache();
    const Json *showMore = jsonMember(map, "showMore");
    // Only a literal true counts; a 1 or a text does not.
    m_showMore = showMore && *showMore == true;
    // Without a readable message the earlier `m_moreId` stays.
    if (m_showMore && last)
        m_moreId = last->msgId();
    // The first map that has the key settles the project for good, even with a null; later maps
    // cannot change it.
    if (!m_hasProjectId && projectId) {
        m_hasProjectId = true;
        if (!projectId->is_null())
            m_projectId = projectId->get<qint64>();
    }
    m_channelName =
        name && name->is_string() ? std::optional(fromStd(name->get<std::string>())) : std::nullopt;
    if (personaId && !personaId->is_null())
        m_persona = Persona::shared(*personaId);
    // Starts loading the event if needed, so that `title`, which is const and loads nothing, can
    // show its summary.
    if (m_linkId.channelType == LinkType::planner)
        event();
    notifyListeners();
}

QString ChatChannel::title() const
{
    // The first source with something to show wins: the loaded event's summary, the server's name,
    // the persona's name, and last the label of the type, so a planner whose event is still
    // loading falls back to the name or the label.
    if (m_event && m_event->isReady() && !m_event->summary().isEmpty())
        return m_event->summary();
    if (m_channelName && !m_channelName->isEmpty())
        return *m_channelName;
    if (m_linkId.channelType == LinkType::persona && m_persona)
        return m_persona->name();
    return LinkTypes::label(m_linkId.channelType);
}

bool ChatChannel::isRegistered() const
{
    // Compares the object, not just the uid: after a sign-out a new channel may be registered
    // under the same uid, and this old one must not pass for it.
    return chatRegistries().byUid.value(m_uid).data() == this;
}

// Callers must go on with the returned object: when the id is known, the message held takes over
// the new one's data and the passed object is dropped, so pointers the screen holds stay valid.
QSharedPointer<ChatMessage> ChatChannel::registerMessage(const QSharedPointer<ChatMessage> &message)
{
    const auto found = m_messageMap.find(message->msgId());
    if (found == m_messageMap.end()) {
        // The cached list is dropped only for a new id; a merge changes an object the list already
        // holds.
        dropMessagesCache();
        m_messageMap.emplace(message->msgId(), message);
        return message;
    }
    const QSharedPointer<ChatMessage> held = found->second;
    if (held != message && held->takeOver(*message))
        Q_EMIT ChatSignals::instance().readChanged();
    return held;
}

QSharedPointer<ChatMessage> ChatChannel::message(qint64 msgId) const
{
    const auto found = m_messageMap.find(msgId);
    return found == m_messageMap.end() ? nullptr : found->second;
}

QList<QSharedPointer<ChatMessage>> ChatChannel::messages()
{
    if (!m_messagesCache) {
        // Unsent messages come first, the latest posted at the front, then the map's from the
        // largest id down. Whatever changes either container must call `dropMessagesCache`, or
        // this goes on answering the old list.
        QList<QSharedPointer<ChatMessage>> list = m_unsent;
        list.reserve(list.size() + qsizetype(m_messageMap.size()));
        for (const auto &[id, message] : m_messageMap)
            list.append(message);
        m_messagesCache = std::move(list);
    }
    return *m_messagesCache;
}

std::optional<qint64> ChatChannel::lastMessageId() const
{
    // The map runs from the largest id down: temporary ids come first.
    const auto found = m_messageMap.lower_bound(ChatMessage::tempIdBase);
    // Nothing but temporary ids, or no message at all, means there is no last server id.
    if (found == m_messageMap.end())
        return std::nullopt;
    return found->first;
}

std::optional<qint64> ChatChannel::newMessageId() const
{
    const auto last = lastMessageId();
    // The id to ask updates from: with 900 as the largest server id this gives 901, and nothing
    // while no server message is held.
    return last ? std::optional(*last + 1) : std::nullopt;
}

QCoro::Task<std::optional<ChatChannel::Read>> ChatChannel::readMessages(Json list, QString what)
{
    // Taken before queueing, since afterwards this read itself would count as a run.
    const bool waits = m_reads.hasRun();
    const auto alive = m_lifeline.guard();
    const QFuture<std::optional<Read>> read =
        m_reads.queue([this, alive, waits, list = std::move(list), what]() mutable {
            // The channel may have gone while the read before ran.
            if (!alive)
                return noRead();
            return readInTurn(std::move(list), what, waits);
        });
    co_return co_await read;
}

QCoro::Task<std::optional<ChatChannel::Read>> ChatChannel::noRead()
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<ChatChannel::Read>> ChatChannel::readInTurn(Json list, QString what,
                                                                      bool waited)
{
    const auto alive = m_lifeline.guard();
    // Only a read that waited checks this at the start: the channel may have been removed while
    // the earlier read ran. One that starts at once has had no such gap.
    if (waited && !isRegistered())
        co_return std::nullopt;
    Read read;
    // Not a failure: the answer is a `Read` with no last message and a count of 0, unlike nullopt,
    // which means the channel is gone.
    if (!list.is_array())
        co_return read;
    const QString where = what.isEmpty() ? QString() : QStringLiteral(", ") + what + u':';
    for (Json &element : list) {
        try {
            read.last = registerMessage(ChatMessage::fromSite(element, m_channelId));
            // Counts every message read, including those merged into one already held, so callers
            // notify their listeners of changed messages too.
            ++read.registered;
            // Freed here, within the slice: the whole list freed at its end would hold the
            // window as long as a slice or more.
            element = Json();
        } catch (const std::exception &error) {
            // One bad message does not cost the channel the others.
            Log::error(chatChannelWhat(*this) + where +
                       (what.isEmpty() ? QStringLiteral(", a message cannot be read: ")
                                       : QStringLiteral(" a message cannot be read: ")) +
                       QString::fromUtf8(error.what()));
        }
        // The turn's budget is shared with the other sliced reads of the window's thread.
        if (TurnBudget::spent(readSlice())) {
            // A sleep of zero hands the turn back to the event loop, so input and painting get in
            // between slices.
            co_await ownedSleep(this, std::chrono::milliseconds(0));
            // `alive` is tested first because `isRegistered` reads members, which are gone if the
            // channel is.
            if (!alive || !isRegistered())
                co_return std::nullopt;
        }
    }
    co_return read;
}

// --- Loading ---

QCoro::Task<> ChatChannel::getMessages()
{
    // The channel may be deleted during either wait below, so members are touched only after
    // `alive` is tested. Errors end in the log and never reach the caller.
    const auto alive = m_lifeline.guard();
    try {
        std::optional<Json> list = co_await ChatCommands::getMessages(baseChannelObj(), loadCount);
        if (!alive || !list)
            co_return;
        const std::optional<Read> read =
            co_await readMessages(std::move(*list), QStringLiteral("chat.getMessages"));
        if (alive && read && read->registered > 0)
            notifyListeners();
    } catch (const std::exception &error) {
        Log::error(QStringLiteral("chat.getMessages: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> ChatChannel::updater()
{
    const auto alive = m_lifeline.guard();
    try {
        // Asks only for what follows the largest server id held; temporary ids do not count.
        std::optional<Json> list =
            co_await ChatCommands::updateChannel(baseChannelObj(), newMessageId());
        if (!alive || !list)
            co_return;
        const std::optional<Read> read =
            co_await readMessages(std::move(*list), QStringLiteral("chat.updateChannel"));
        if (alive && read && read->registered > 0)
            notifyListeners();
    } catch (const std::exception &error) {
        Log::error(QStringLiteral("chat.updateChannel: ") + QString::fromUtf8(error.what()));
    }
}

void ChatChannel::getMore()
{
    if (m_showMore && m_moreId) {
        m_showMore = false;
        m_moreId.reset();
    }
}

// --- Server objects ---

Json ChatChannel::baseChannelObj() const
{
    Json object = Json::object();
    object["#object!"] = true;
    object["channelType"] = LinkTypes::value(m_linkId.channelType);
    // The key naming the channel differs by type: a project goes by its uid, a persona by its
    // integer id (null while the persona is unknown), the others by the link id.
    switch (m_linkId.channelType) {
    case LinkType::project:
        object["uid"] = m_uid;
        break;
    case LinkType::persona:
        object["personaId"] = m_persona ? m_persona->intId() : Json();
        break;
    default:
        object["linkId"] = m_linkId.id;
        break;
    }
    return object;
}

void ChatChannel::addChannelArgs(QStringList &list) const
{
    const auto last = lastMessageId();
    // Four elements in a fixed order: type, link id, 1 or 0 for whether someone listens, and the
    // largest server message id, written as a null when there is none.
    list << QString::number(LinkTypes::value(m_linkId.channelType)) << QString::number(m_linkId.id)
         << QString::number(hasListeners() ? 1 : 0)
         << RebolTools::toRebol(last ? Json(*last) : Json());
}

// --- Posting ---

QCoro::Task<bool> ChatChannel::post(QSharedPointer<ChatMessage> message)
{
    if (!message)
        co_return false;
    ChatRegistries &r = chatRegistries();
    // Only noted in the log: `join` below gives the second caller the result of the first post,
    // and nothing is sent twice.
    if (r.posting.isRunning(message->msgId()))
        Log::note(StringColors::yellow(QStringLiteral("WARNING: double post of message id ") +
                                       QString::number(message->msgId())));
    // The post belongs to the registry, not to this caller: it ends even if nobody waits.
    const QFuture<bool> result =
        r.posting.join(message->msgId(), [this, message] { return runPost(message); });
    co_return co_await result;
}

QCoro::Task<bool> ChatChannel::runPost(QSharedPointer<ChatMessage> message)
{
    const auto alive = m_lifeline.guard();
    // Must be read before `updateFromSite`, after which the message carries the server's id; the
    // map and the posting registry still know it by this one.
    const qint64 tempId = message->msgId();
    // Shown at once, ahead of the server's answer.
    m_unsent.prepend(message);
    dropMessagesCache();
    notifyListeners();

    ChatCommands::Post post{m_linkId,
                            m_uid,
                            message->text(),
                            message->mentionIdsList(),
                            TimeUuid::generate(),
                            Version::versionKey()};

    // Three outcomes are kept apart: an answer, a session that ended (no answer and no exception),
    // and a failure. Only a failure is reported to the user.
    std::optional<Json> newMessage;
    bool sessionEnded = false;
    std::exception_ptr failure;
    try {
        const std::optional<Json> answer =
            co_await message->addAction(ChatCommands::post(std::move(post)));
        sessionEnded = !answer;
        newMessage = answer;
    } catch (const std::exception &error) {
        failure = std::current_exception();
        Log::error(QStringLiteral("chat.postmsg: ") + QString::fromUtf8(error.what()));
    }
    // A post of a session that ended is the sign-in page's to tell.
    if (!alive || sessionEnded || !Corvane::existing())
        co_return false;

    // An unreadable answer counts as a failure as well, so it is set before the common check
    // below.
    if (newMessage) {
        try {
            message->updateFromSite(*newMessage, m_channelId);
        } catch (const std::exception &error) {
            failure = std::current_exception();
            Log::error(QStringLiteral("chat.postmsg, the answer cannot be read: ") +
                       QString::fromUtf8(error.what()));
        }
    }
    // The message stays in `m_unsent` with its error, so it remains visible in the channel instead
    // of vanishing.
    if (failure) {
        message->setError(QString::fromLatin1(postFailedText));
        notifyListeners();
        NotTakenChanges::shared().tell(
            {QStringLiteral("Could not send your message in “%1”").arg(title()),
             NotTakenReasons::of(failure)});
        co_return false;
    }
    // The message moves from the unsent list to the map under its new id. The cache is dropped
    // after both changes, or it could show the message twice or not at all.
    m_unsent.removeAll(message);
    m_messageMap.erase(tempId);
    // The posted object is the one the screen holds: it replaces a copy that an update may
    // have brought meanwhile.
    m_messageMap[message->msgId()] = message;
    dropMessagesCache();
    message->setError(std::nullopt);
    // A repeated post of the answered message finds the first result under its new id too.
    chatRegistries().posting.alsoUnder(tempId, message->msgId());
    notifyListeners();
    // The discussion holds one message more: a screen that counts it (the meeting's pill, which
    // the user goes back to) reads at once, not at the next change poll.
    Q_EMIT ChatSignals::instance().channelTouched(m_channelId);
    co_return true;
}

// --- Event and routes ---

QSharedPointer<CalendarEvent> ChatChannel::event()
{
    // Null for channels of other types; for a planner the event is looked up once and then kept.
    // It is returned even while it is still loading, so callers must check `isReady`.
    if (m_event || m_linkId.channelType != LinkType::planner)
        return m_event;
    m_event = CalendarEvent::shared(Json(m_linkId.id));
    if (!m_event->isReady())
        detached(m_event->getFromSite(),
                 QStringLiteral("Loading the event of chat channel ") + QString::number(m_uid));
    return m_event;
}

Route ChatChannel::route()
{
    // A planner channel opens on its event's page; `channelRoute` leads to the chat itself.
    if (m_linkId.channelType == LinkType::planner)
        return EventPage(QString::number(m_linkId.id));
    return channelRoute();
}

Route ChatChannel::channelRoute()
{
    if (m_linkId.channelType == LinkType::planner)
        return EventChatRoute(QString::number(m_linkId.id));
    // Built once and kept, as it depends on nothing but the link and the uid.
    if (!m_route)
        m_route = ChatChannelRoute(QString::number(m_linkId.id),
                                   QString::number(LinkTypes::value(m_linkId.channelType)),
                                   QString::number(m_uid));
    return *m_route;
}

// --- Listeners ---

void ChatChannel::addListener(QObject *listener)
{
    if (!listener || m_listeners.contains(listener))
        return;
    // The first listener puts the channel on the listening list. `sharedFromThis` needs a channel
    // owned by a shared pointer, as those made by `shared` are.
    if (m_listeners.isEmpty())
        chatRegistries().listening.append(sharedFromThis());
    m_listeners.append(listener);
    // A listener that is destroyed without `removeListener` is taken off too; `listenerGone` uses
    // the pointer only for comparison, as the object is already being destroyed.
    connect(listener, &QObject::destroyed, this, [this, listener] { listenerGone(listener); });
}

void ChatChannel::removeListener(QObject *listener)
{
    if (!listener || !m_listeners.contains(listener))
        return;
    // Without this, adding the same listener again would leave two connections, and its
    // destruction would run `listenerGone` twice.
    disconnect(listener, &QObject::destroyed, this, nullptr);
    listenerGone(listener);
}

void ChatChannel::listenerGone(QObject *listener)
{
    m_listeners.removeAll(listener);
    if (!m_listeners.isEmpty())
        return;
    // Reached when the last listener has left. After `removeAll` the channel is no longer on the
    // list, and the call simply removes nothing.
    chatRegistries().listening.removeIf(
        [this](const QSharedPointer<ChatChannel> &channel) { return channel.data() == this; });
}
