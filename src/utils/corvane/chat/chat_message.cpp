/*
 * Makes chat messages from server records or local input and keeps their shown values in step with
 * the changes sent to the server. A setter shows its value at once, opens a change in the matching
 * `ChangeTrack`, sends the command and, once answered, lets the track decide what is shown; server
 * values that arrive meanwhile pass through the same tracks. Local messages are changed without
 * sending. A message can be destroyed during a wait, so a setter tests its lifeline guard before
 * it touches a member again. The question and the source are parsed from tag texts on first use
 * and cached.
 */
#include "utils/corvane/chat/chat_message.h"

#include "utils/corvane/answer_error.h"
#include "utils/corvane/chat/change_track.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_commands.h"
#include "utils/corvane/chat/chat_signals.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/not_taken_changes.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/user_data.h"
#include "utils/version.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

qint64 &chatTempIdCounter()
{
    // `nextTempId` raises the counter before it answers, so the first id handed out is
    // `tempIdBase` + 1.
    static qint64 counter = ChatMessage::tempIdBase;
    return counter;
}

Clock &chatMessageClock()
{
    static Clock clock;
    return clock;
}

// Milliseconds since the epoch as the server writes them (any number, cut to a whole one);
// only numbers a date can hold (the range of script dates, about 275,000 years).
bool chatTimeReadable(const Json &value)
{
    // Compared as a double, so the smallest qint64 needs no integer `abs`, which would overflow.
    if (value.is_number_integer())
        return std::abs(value.get<double>()) <= 8.64e15;
    if (value.is_number_float()) {
        const double ms = value.get<double>();
        return std::isfinite(ms) && std::abs(ms) <= 8.64e15;
    }
    return false;
}

// Call only for a value that `chatTimeReadable` accepted: its bound keeps the cast within range.
// Fractions are cut toward zero, so 1500.9 gives 1500.
qint64 chatTimeMs(const Json &value)
{
    return value.is_number_integer() ? value.get<qint64>()
                                     : static_cast<qint64>(value.get<double>());
}

// Null and missing text both come out as an empty string, so a null in a record clears the field
// it stands for.
QString chatText(const Json &value)
{
    return value.is_string() ? fromStd(value.get<std::string>()) : QString();
}

const QRegularExpression &rxAvatarLink()
{
    static const QRegularExpression rx(
        QStringLiteral(R"(<a[^>]* href="avatar\:(?:\/\/)?[^\?]*[^"]id=([0-9]+))"));
    return rx;
}

// In "a,chat_mention_tracked,17" the group holds 17. The tag must stand at the start or after a
// comma, so a longer tag that merely ends the same way does not match.
const QRegularExpression &rxChatMentionTracked()
{
    static const QRegularExpression rx(
        QStringLiteral(R"((?:^|,)\s*chat_mention_tracked,([0-9]+))"));
    return rx;
}

QSharedPointer<Persona> chatSignedInPersona()
{
    const Corvane *client = Corvane::existing();
    const auto user = client ? client->user() : nullptr;
    return user ? user->persona : nullptr;
}

// None also for a persona whose identifier is not an integer, so callers need not tell that from
// nobody being signed in.
std::optional<qint64> chatPersonaNumber(const QSharedPointer<Persona> &persona)
{
    if (!persona)
        return std::nullopt;
    const Json number = persona->intId();
    if (!number.is_number_integer())
        return std::nullopt;
    return number.get<qint64>();
}

// The two tag texts, which "chat.tagMessage" sends together.
struct ChatTagTexts
{
    // `changes` and `saveTags` fill this struct by position: public first, then private. Swapping
    // the members would swap the texts without an error.
    QString publicTags;
    QString privateTags;
};

// The session a change is made in; none without a client.
std::optional<quint64> chatSession()
{
    const Corvane *client = Corvane::existing();
    return client ? std::optional(client->sessionGeneration()) : std::nullopt;
}

} // namespace

struct ChatMessage::Changes
{
    // One track for each value that is sent by itself, so a hold on its way does not stand in the
    // way of a new read flag; the two tag texts share one because one command sends both.
    ChangeTrack<HoldType> hold;
    ChangeTrack<ChatTagTexts> tags;
    ChangeTrack<bool> read;
    // None: the question the people tags hold.
    ChangeTrack<std::optional<TrackedState>> question;
};

ChatMessage::ChatMessage() = default;
// Defined below `Changes`, so the full type is known where `m_changes` is destroyed.
ChatMessage::~ChatMessage() = default;

// Creates the tracks on first use, seeded with the fields as they stand. A setter must therefore
// call it before it overwrites its field, or the unsaved value would be taken for the service's
// and a failed change could not be put back. The question starts from none and not from
// `m_tracked`, so `setTracked` may call it after its assignment.
ChatMessage::Changes &ChatMessage::changes()
{
    // Until the person's first change, the values shown are the service's.
    if (!m_changes)
        m_changes.reset(new Changes{
            ChangeTrack<HoldType>(m_hold), ChangeTrack<ChatTagTexts>({m_publicTags, m_privateTags}),
            ChangeTrack<bool>(m_read), ChangeTrack<std::optional<TrackedState>>(std::nullopt)});
    return *m_changes;
}

// --- Making messages ---

QSharedPointer<ChatMessage> ChatMessage::make()
{
    // Views and channels share the message; it goes on the event loop, after any signal that
    // is being delivered.
    return QSharedPointer<ChatMessage>(new ChatMessage, &QObject::deleteLater);
}

// Throws before anything is made when neither the options nor the signed-in user gives a persona.
// The text is stored as given, untrimmed.
QSharedPointer<ChatMessage> ChatMessage::create(const QString &text,
                                                const ChatMessageOptions &options)
{
    QSharedPointer<Persona> persona = options.persona ? options.persona : chatSignedInPersona();
    if (!persona)
        throw std::logic_error("A new chat message needs a signed-in user");
    auto message = make();
    message->m_text = text;
    message->m_channelId = options.channelId;
    message->m_hold = options.hold;
    message->m_msgId = options.msgId ? *options.msgId : nextTempId();
    message->m_peopleTags = options.peopleTags;
    message->m_privateTags = options.privateTags;
    message->m_publicTags = options.publicTags;
    message->m_systemTags = options.systemTags;
    message->m_persona = std::move(persona);
    message->m_postDate = options.postDate ? *options.postDate : QDateTime::currentDateTime();
    message->m_read = options.read;
    return message;
}

QSharedPointer<ChatMessage> ChatMessage::fromSite(const Json &map, qint64 channelId)
{
    // Run before the message exists, so a bad record uses up no temporary id.
    checkSiteMap(map);
    // `checkSiteMap` accepts a record without a postDate, since an update may leave it out; a new
    // message has no earlier date to keep, so here it is required.
    const Json *postDate = jsonMember(map, "postDate");
    if (!postDate || postDate->is_null())
        throw AnswerError(QStringLiteral("A chat message without postDate"),
                          QStringLiteral("postDate"));
    auto message = make();
    const Json *msgId = jsonMember(map, "msgId");
    // `updateFromSite` leaves the id alone when the record has none, so the temporary one set here
    // stays.
    if (!msgId || msgId->is_null())
        message->m_msgId = nextTempId();
    message->updateFromSite(map, channelId);
    return message;
}

QSharedPointer<ChatMessage> ChatMessage::dup() const
{
    auto copy = make();
    // The copy gets an id of its own, so it does not take the original's place in a channel's map.
    // The tracks, the error text and the read window are not copied: the copy starts with no
    // change on its way.
    copy->m_msgId = nextTempId();
    copy->m_text = m_text;
    copy->m_channelId = m_channelId;
    copy->m_persona = m_persona;
    copy->m_postDate = m_postDate;
    copy->m_peopleTags = m_peopleTags;
    copy->m_publicTags = m_publicTags;
    copy->m_privateTags = m_privateTags;
    copy->m_systemTags = m_systemTags;
    copy->m_read = m_read;
    copy->m_hold = m_hold;
    // The question state as it stands here, also when a setter changed it since the tags.
    copy->m_tracked = trackedState();
    return copy;
}

// Checks the fields before `updateFromSite` writes the first one, so a record that throws leaves
// the message as it was. Missing fields pass, and so does null for the ids, texts, poster and read
// flag, but a postDate that is present must be a time.
void ChatMessage::checkSiteMap(const Json &map)
{
    if (!map.is_object())
        throw AnswerError(QStringLiteral("A chat message that is not a map"));
    for (const char *key : {"msgId", "uid"}) {
        if (const Json *value = jsonMember(map, key);
            value && !value->is_null() && !value->is_number_integer())
            throw AnswerError(QStringLiteral("A chat message whose %1 is not an integer").arg(key),
                              QString::fromLatin1(key));
    }
    if (const Json *value = jsonMember(map, "postDate"); value && !chatTimeReadable(*value))
        throw AnswerError(QStringLiteral("A chat message whose postDate is not a time"),
                          QStringLiteral("postDate"));
    for (const char *key : {"system_tags", "people_tags", "private_tags", "public_tags", "text"}) {
        if (const Json *value = jsonMember(map, key);
            value && !value->is_null() && !value->is_string())
            throw AnswerError(QStringLiteral("A chat message whose %1 is not text").arg(key),
                              QString::fromLatin1(key));
    }
    if (const Json *value = jsonMember(map, "read");
        value && !value->is_null() && !value->is_boolean())
        throw AnswerError(QStringLiteral("A chat message whose read flag is not a boolean"),
                          QStringLiteral("read"));
    if (const Json *value = jsonMember(map, "poster");
        value && !value->is_null() && !value->is_string() && !value->is_number_integer())
        throw AnswerError(QStringLiteral("A chat message whose poster is not an identifier"),
                          QStringLiteral("poster"));
    if (const Json *value = jsonMember(map, "hold"))
        HoldTypes::fromValue(*value); // throws for a text that is not a number
}

void ChatMessage::updateFromSite(const Json &map, std::optional<qint64> channelId)
{
    if (map.is_null())
        return;
    checkSiteMap(map);
    // None keeps the channel the message has.
    if (channelId)
        m_channelId = *channelId;
    if (const Json *value = jsonMember(map, "msgId"); value && !value->is_null())
        m_msgId = value->get<qint64>();
    if (const Json *value = jsonMember(map, "poster"); value && !value->is_null())
        m_persona = Persona::shared(*value);
    if (const Json *value = jsonMember(map, "postDate"))
        m_postDate = QDateTime::fromMSecsSinceEpoch(chatTimeMs(*value));
    // A missing key keeps the tags, while a key with null empties them. The same holds for the
    // system tags and the text below.
    if (const Json *value = jsonMember(map, "people_tags"))
        setPeopleTagsValue(chatText(*value));
    // A value the user is changing stays as set until the server has answered: a record read
    // while the change is on its way may predate it.
    const Json *privateTags = jsonMember(map, "private_tags");
    const Json *publicTags = jsonMember(map, "public_tags");
    if (privateTags || publicTags) {
        // Starts from the service's last known pair, not from what is shown, so a record with only
        // one of the texts is not completed with an unsaved one. With public "a" on the service,
        // "b" being saved and a record that brings only private "p", the pair recorded is "a" and
        // "p".
        ChatTagTexts record =
            m_changes ? m_changes->tags.service() : ChatTagTexts{m_publicTags, m_privateTags};
        if (publicTags)
            record.publicTags = chatText(*publicTags);
        if (privateTags)
            record.privateTags = chatText(*privateTags);
        tagsFromService(record.publicTags, record.privateTags);
    }
    if (const Json *value = jsonMember(map, "system_tags"))
        setSystemTagsValue(chatText(*value));
    // While the read window is open the flag is not even recorded in the track. A null flag counts
    // as unread.
    if (const Json *value = jsonMember(map, "read"); value && !readWindowOpen())
        readFromService(value->is_boolean() && value->get<bool>());
    if (const Json *value = jsonMember(map, "hold"))
        holdFromService(HoldTypes::fromValue(*value));
    if (const Json *value = jsonMember(map, "text"))
        m_text = chatText(*value);
    // Notifies even when the record changed nothing; `takeOver` compares first.
    notifyListeners();
}

// Answers whether the read flag changed, not whether anything did. Watchers are notified once at
// the end, when all fields are in place.
bool ChatMessage::takeOver(const ChatMessage &other)
{
    if (&other == this)
        return false;
    bool changedAny = false;
    const auto take = [&changedAny](auto &field, const auto &value) {
        if (field != value) {
            field = value;
            changedAny = true;
        }
    };
    take(m_msgId, other.m_msgId);
    take(m_channelId, other.m_channelId);
    take(m_persona, other.m_persona);
    take(m_postDate, other.m_postDate);
    take(m_text, other.m_text);
    // Tags, hold and read flag go in as values of the service, so one the person is just changing
    // keeps what is shown.
    if (tagsFromService(other.m_publicTags, other.m_privateTags))
        changedAny = true;
    if (holdFromService(other.m_hold))
        changedAny = true;
    // Compared first because `setPeopleTagsValue` can drop the cached question even for equal
    // tags, and with it a question that was set here and is not in the tags yet.
    if (m_peopleTags != other.m_peopleTags) {
        setPeopleTagsValue(other.m_peopleTags);
        changedAny = true;
    }
    if (m_systemTags != other.m_systemTags) {
        setSystemTagsValue(other.m_systemTags);
        changedAny = true;
    }
    bool readChanged = false;
    // The window is tested first: while it is open, `readFromService` must not run, since it would
    // record the flag in the track.
    if (!readWindowOpen() && readFromService(other.m_read))
        readChanged = changedAny = true;
    if (changedAny)
        notifyListeners();
    return readChanged;
}

// --- Fields ---

void ChatMessage::setText(const QString &text)
{
    // Surrounding whitespace is dropped before comparing, so an edit that adds only blanks at the
    // ends of a trimmed text notifies nobody.
    const QString trimmed = text.trimmed();
    if (trimmed == m_text)
        return;
    m_text = trimmed;
    notifyListeners();
}

void ChatMessage::setError(const std::optional<QString> &error)
{
    if (error == m_error)
        return;
    m_error = error;
    notifyListeners();
}

// None tells the track that the service's question is whatever the tags say. With `m_tracked`
// reset, the next `trackedState` parses the new text.
void ChatMessage::setPeopleTagsValue(const QString &tags)
{
    m_peopleTags = tags;
    // The question becomes the tags' own, unless a change of the person's is on its way.
    if (!m_changes || m_changes->question.record(std::nullopt))
        m_tracked.reset();
}

bool ChatMessage::holdFromService(HoldType hold)
{
    // The track is told first, even when the value equals the shown one, so it knows the service's
    // latest when a change of the person's fails. Turning the two tests round would skip that. The
    // result says whether the shown value changed.
    if ((m_changes && !m_changes->hold.record(hold)) || m_hold == hold)
        return false;
    m_hold = hold;
    return true;
}

bool ChatMessage::tagsFromService(const QString &publicTags, const QString &privateTags)
{
    // Recorded as a pair, so a pending change of one text holds back both.
    if (m_changes && !m_changes->tags.record({publicTags, privateTags}))
        return false;
    if (m_publicTags == publicTags && m_privateTags == privateTags)
        return false;
    m_publicTags = publicTags;
    m_privateTags = privateTags;
    return true;
}

// Callers test `readWindowOpen` first; this method does not.
bool ChatMessage::readFromService(bool read)
{
    if ((m_changes && !m_changes->read.record(read)) || m_read == read)
        return false;
    m_read = read;
    return true;
}

void ChatMessage::setSystemTagsValue(const QString &tags)
{
    if (tags == m_systemTags)
        return;
    m_systemTags = tags;
    // The cached source was read from the old tags.
    m_source.reset();
}

bool ChatMessage::readWindowOpen() const
{
    // Open only after a `setRead` that was sent, and closed at the very moment stored.
    return m_readHoldUntil && now() < *m_readHoldUntil;
}

void ChatMessage::beginAction()
{
    // A count and not a flag, because changes overlap: a hold and a tag change on their way make
    // 2, and the message is idle only after both have ended.
    ++m_actions;
    notifyListeners();
}

void ChatMessage::endAction()
{
    // A surplus call must not take the count below zero.
    if (m_actions == 0)
        return;
    --m_actions;
    notifyListeners();
}

// --- Derived values ---

std::optional<QList<qint64>> ChatMessage::mentionIdsList() const
{
    // Ids keep the order of their first mention: 7, 9, 7 gives 7, 9. Digits too long for a qint64
    // are passed over. Without ids the result is none and not an empty list.
    QList<qint64> ids;
    QSet<qint64> seen;
    auto matches = rxAvatarLink().globalMatch(m_text);
    while (matches.hasNext()) {
        bool ok = false;
        const qint64 id = matches.next().captured(1).toLongLong(&ok);
        if (ok && !seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    if (ids.isEmpty())
        return std::nullopt;
    return ids;
}

bool ChatMessage::iAmMentioned() const
{
    const std::optional<qint64> me = chatPersonaNumber(chatSignedInPersona());
    const auto mentioned = mentionIdsList();
    // False when nobody is signed in or the message names nobody.
    return me && mentioned && mentioned->contains(*me);
}

// Parses the people tags on first use and answers a reference into the cache. Assigning or
// resetting `m_tracked` changes or ends what it refers to, so a caller that goes on to do so takes
// a copy, as `setTracked` does.
const ChatMessage::TrackedState &ChatMessage::trackedState() const
{
    if (!m_tracked) {
        TrackedState state;
        const QRegularExpressionMatch match = rxChatMentionTracked().match(m_peopleTags);
        if (match.hasMatch()) {
            state.persona = Persona::shared(Json(toStd(match.captured(1))));
            state.state = state.persona->isMe() ? ChatTracked::byMe : ChatTracked::byOther;
        }
        m_tracked = std::move(state);
    }
    return *m_tracked;
}

ChatTracked ChatMessage::tracked() const
{
    return trackedState().state;
}

QSharedPointer<Persona> ChatMessage::trackedPersona() const
{
    return trackedState().persona;
}

QString ChatMessage::source() const
{
    if (!m_source)
        m_source = FromIconInfo::sourceOf(m_systemTags);
    return *m_source;
}

FromIconInfo ChatMessage::fromIconInfo() const
{
    return FromIconInfo::of(source());
}

std::optional<IconRef> ChatMessage::sourceIcon() const
{
    if (source() == Version::versionKey())
        return std::nullopt;
    return fromIconInfo().icon;
}

QSharedPointer<ChatChannel> ChatMessage::channel() const
{
    // 0 stands for no channel, so the registry is not asked.
    if (m_channelId == 0)
        return nullptr;
    return ChatChannel::fromChannelId(m_channelId);
}

qint64 ChatMessage::serverChannelNumber() const
{
    // "channel-id" of a hold or a question is the channel's uid: the local number means nothing
    // to the server, which names a message's channel by uid in every message it sends ("uid")
    // and in the channel objects it reads ("channel-obj").
    if (const auto found = channel())
        return found->uid();
    // With no such channel registered, the stored number is sent as it stands.
    return m_channelId;
}

// --- Changes sent to the server ---

void ChatMessage::tellNotTaken(const QString &change, const std::exception_ptr &failure,
                               const std::optional<quint64> &session) const
{
    // Two nones would compare equal, so a change made without a client is ruled out first. When
    // the session has changed since, the person is told nothing.
    if (!session || chatSession() != session)
        return;
    QString whose;
    if (!m_persona)
        whose = QStringLiteral("a message");
    else if (m_persona->isMe())
        whose = QStringLiteral("your message");
    else
        whose = m_persona->name() + QStringLiteral("'s message");
    // `change` has a %1 for the message: "Could not hold %1" becomes "Could not hold your
    // message". The channel's title is appended afterwards, so a %1 inside it is not replaced.
    QString what = change.arg(whose);
    if (const auto found = channel())
        what += QStringLiteral(" in “%1”").arg(found->title());
    NotTakenChanges::shared().tell({what, NotTakenReasons::of(failure)});
}

QCoro::Task<bool> ChatMessage::setRead(bool read)
{
    if (m_read == read)
        co_return m_read;
    // What the service holds is what shows until the person's first change.
    if (!isLocal())
        changes();
    m_read = read;
    if (isLocal()) {
        notifyListeners();
        co_return m_read;
    }
    // Opened before the command is sent, so a record read while it is on its way cannot turn the
    // flag back.
    m_readHoldUntil = now().addSecs(readHoldWindow.count());
    // The number goes back to the track with the answer, to name the change that was answered.
    const quint64 change = changes().read.begin();
    const auto alive = m_lifeline.guard();
    // Taken before the wait, so a failure can be matched with the session the change was made in.
    const std::optional<quint64> session = chatSession();
    beginAction();
    // The task starts at once, so the command is under way before the handlers of the signal run.
    // A failure at the start stays in the task and comes out at the await inside the `try`.
    auto sending = ChatCommands::setRead(m_msgId, read);
    Q_EMIT ChatSignals::instance().channelTouched(m_channelId);
    std::exception_ptr failure;
    try {
        co_await std::move(sending);
    } catch (const std::exception &) {
        failure = std::current_exception();
    }
    // The message is gone: no member may be read, so the answer is the value asked for.
    if (!alive)
        co_return read;
    if (const auto shown = m_changes->read.answered(change, read, !failure))
        m_read = *shown;
    // Notifies the watchers, so the flag has to be settled before it.
    endAction();
    Q_EMIT ChatSignals::instance().readChanged();
    if (failure)
        tellNotTaken(read ? QStringLiteral("Could not mark %1 read")
                          : QStringLiteral("Could not mark %1 unread"),
                     failure, session);
    co_return m_read;
}

QCoro::Task<HoldType> ChatMessage::setHold(HoldType hold)
{
    if (m_hold == hold)
        co_return m_hold;
    // What the service holds is what shows until the person's first change.
    if (!isLocal())
        changes();
    m_hold = hold;
    if (isLocal()) {
        notifyListeners();
        co_return m_hold;
    }
    const quint64 change = changes().hold.begin();
    const auto alive = m_lifeline.guard();
    const std::optional<quint64> session = chatSession();
    std::exception_ptr failure;
    try {
        beginAction();
        // `serverChannelNumber` and not `m_channelId`: the server knows the channel by its uid.
        co_await ChatCommands::setHold(serverChannelNumber(), m_msgId, HoldTypes::st(hold));
    } catch (const std::exception &) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return hold;
    // A value from the track replaces the shown hold, such as the earlier one after a failure;
    // with none, what is shown stays.
    if (const auto shown = m_changes->hold.answered(change, hold, !failure))
        m_hold = *shown;
    endAction();
    if (failure)
        tellNotTaken(hold == HoldType::cold ? QStringLiteral("Could not take the hold off %1")
                                            : QStringLiteral("Could not hold %1"),
                     failure, session);
    co_return m_hold;
}

QCoro::Task<ChatTracked> ChatMessage::setTracked(bool tracked)
{
    // A copy, because `trackedState` answers a reference into `m_tracked`, which is overwritten
    // below.
    const TrackedState old = trackedState();
    TrackedState wanted;
    wanted.state = tracked ? ChatTracked::byMe : ChatTracked::none;
    // A question of the user's own is the user's, whoever asked it before.
    if (tracked)
        wanted.persona = chatSignedInPersona();
    if (isLocal()) {
        // Only a local message is compared; for one on the server the command goes out even when
        // the state is the same.
        if (old.state != wanted.state) {
            m_tracked = wanted;
            notifyListeners();
        }
        co_return trackedState().state;
    }
    // The question is the one of the tags: its person's, or the user's when there is none.
    const std::optional<qint64> personaNumber =
        chatPersonaNumber(old.persona ? old.persona : chatSignedInPersona());
    m_tracked = wanted;
    const quint64 change = changes().question.begin();
    const auto alive = m_lifeline.guard();
    const std::optional<quint64> session = chatSession();
    std::exception_ptr failure;
    std::optional<Json> msg;
    try {
        beginAction();
        msg = co_await ChatCommands::setTracked(serverChannelNumber(), m_msgId,
                                                wanted.state == ChatTracked::byMe, personaNumber);
    } catch (const std::exception &) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return wanted.state;
    // Taken, the question is the one of the server's record when it sent one, else as set.
    std::optional<TrackedState> taken = wanted;
    // A record that arrives after the session ended is not read; the question then counts as set.
    if (msg && !msg->is_null() && chatSession() == session) {
        try {
            // Only the question is taken from the server's record: its other fields may
            // predate a hold or tag change still on its way.
            checkSiteMap(*msg);
            if (const Json *tags = jsonMember(*msg, "people_tags")) {
                // Written directly, since `setPeopleTagsValue` would report to the track while
                // this change is still open; `answered` below settles it.
                m_peopleTags = chatText(*tags);
                // None stands for the question that the new tags hold.
                taken.reset();
            }
        } catch (const std::exception &) {
            // A malformed record counts as a failed change: the track is told so and the person
            // too. The check throws before the tags are written, so they stay.
            failure = std::current_exception();
        }
    }
    // Two optionals are nested here: an outer none leaves the question alone, an inner none drops
    // the cache so that it is parsed from the people tags again.
    if (const auto shown = m_changes->question.answered(change, taken, !failure)) {
        if (*shown)
            m_tracked = **shown;
        else
            m_tracked.reset();
    }
    endAction();
    if (failure)
        tellNotTaken(tracked ? QStringLiteral("Could not make %1 your question")
                             : QStringLiteral("Could not clear the question on %1"),
                     failure, session);
    co_return trackedState().state;
}

QCoro::Task<QString> ChatMessage::setPublicTags(QString tags)
{
    // The pointer to member picks the field to change, so both setters share one path.
    return setTags(&ChatMessage::m_publicTags, std::move(tags));
}

QCoro::Task<QString> ChatMessage::setPrivateTags(QString tags)
{
    return setTags(&ChatMessage::m_privateTags, std::move(tags));
}

// QCoro moves a co_returned lvalue out of where it lies: the field is answered as a copy.
QCoro::Task<QString> ChatMessage::setTags(QString ChatMessage::*field, QString tags)
{
    if (this->*field == tags)
        co_return QString(this->*field);
    // What the service holds is what shows until the person's first change.
    if (!isLocal())
        changes();
    this->*field = tags;
    if (isLocal()) {
        notifyListeners();
        co_return QString(this->*field);
    }
    // A guard of its own, because the one in `saveTags` protects only that coroutine; the field is
    // read again after the wait.
    const auto alive = m_lifeline.guard();
    co_await saveTags();
    if (!alive)
        co_return tags;
    co_return QString(this->*field);
}

// Sends the tag texts as they stand in the fields. A caller first calls `changes`, then writes the
// fields, then calls this, so the track knows the earlier pair.
QCoro::Task<bool> ChatMessage::saveTags()
{
    // Copied before the wait, so the track is told the pair that was sent, whatever the fields
    // hold by then.
    const ChatTagTexts sent{m_publicTags, m_privateTags};
    const quint64 change = changes().tags.begin();
    const auto alive = m_lifeline.guard();
    const std::optional<quint64> session = chatSession();
    std::exception_ptr failure;
    try {
        beginAction();
        co_await ChatCommands::setTags(m_msgId, sent.publicTags, sent.privateTags);
    } catch (const std::exception &) {
        failure = std::current_exception();
    }
    // The result needs no member, so it is right even when the message is gone.
    if (!alive)
        co_return !failure;
    // Both go back together: the command sends both.
    if (const auto shown = m_changes->tags.answered(change, sent, !failure)) {
        m_publicTags = shown->publicTags;
        m_privateTags = shown->privateTags;
    }
    endAction();
    if (failure)
        tellNotTaken(QStringLiteral("Could not tag %1"), failure, session);
    co_return !failure;
}

// Takes over tags, question and hold from an edited copy and sends only what differs. Text and
// read flag are not taken.
QCoro::Task<> ChatMessage::saveFrom(QSharedPointer<const ChatMessage> edited)
{
    if (!edited || edited.data() == this)
        co_return;
    const auto alive = m_lifeline.guard();
    // The tasks run as soon as they are made, so the commands go out without waiting for each
    // other; the loop at the end only waits for their answers.
    std::vector<QCoro::Task<>> started;

    // Both texts are set before one `saveTags`, where the two setters would send a command each.
    if (edited->m_publicTags != m_publicTags || edited->m_privateTags != m_privateTags) {
        if (!isLocal())
            changes();
        m_publicTags = edited->m_publicTags;
        m_privateTags = edited->m_privateTags;
        if (isLocal()) {
            notifyListeners();
        } else {
            // The task is passed as an argument and not captured: the coroutine keeps its
            // parameters, but a capture would end with the temporary lambda while the coroutine
            // still waits.
            started.push_back([](QCoro::Task<bool> task) -> QCoro::Task<> {
                co_await std::move(task);
            }(saveTags()));
        }
    }

    const ChatTracked editedTracked = edited->tracked();
    // `byOther` is left out, since `setTracked` can only make the question the user's own or clear
    // it.
    if (editedTracked != tracked() &&
        (editedTracked == ChatTracked::byMe || editedTracked == ChatTracked::none)) {
        started.push_back([](QCoro::Task<ChatTracked> task) -> QCoro::Task<> {
            co_await std::move(task);
        }(setTracked(editedTracked == ChatTracked::byMe)));
    }

    if (edited->m_hold != m_hold) {
        started.push_back([](QCoro::Task<HoldType> task) -> QCoro::Task<> {
            co_await std::move(task);
        }(setHold(edited->m_hold)));
    }

    // The setters catch a refused command and report it themselves, so one refusal does not keep
    // the others from being awaited.
    for (auto &task : started)
        co_await std::move(task);
    Q_UNUSED(alive);
}

// --- Process-wide ---

qint64 ChatMessage::nextTempId()
{
    return ++chatTempIdCounter();
}

// Reads the counter without raising it; before the first temporary id this is `tempIdBase`.
qint64 ChatMessage::lastTempId()
{
    return chatTempIdCounter();
}

void ChatMessage::setClock(Clock clock)
{
    // Replaces the clock of all messages, which times the read window. `create` dates a message by
    // the system time instead.
    chatMessageClock() = std::move(clock);
}

QDateTime ChatMessage::now()
{
    const Clock &clock = chatMessageClock();
    return clock.now();
}
