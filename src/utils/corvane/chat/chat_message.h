#pragma once

#include "framework/clock.h"
#include "framework/icon_ref.h"
#include "framework/lifeline.h"
#include "utils/corvane/chat/chat_tracked.h"
#include "utils/corvane/chat/from_icon_info.h"
#include "utils/corvane/chat/hold_type.h"
#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class ChatChannel;
class Persona;

// The values of a new local message; what is left out takes its default.
struct ChatMessageOptions
{
    // The local number of the channel (0: none).
    qint64 channelId = 0;
    HoldType hold = HoldType::cold;
    // None: the next temporary id.
    std::optional<qint64> msgId;
    QString peopleTags;
    QString privateTags;
    QString publicTags;
    QString systemTags;
    // None: the signed-in user's person.
    QSharedPointer<Persona> persona;
    // None: now.
    std::optional<QDateTime> postDate;
    bool read = false;
};

// One message of a chat channel: author, time, text (HTML as the server stores it), the four
// tag texts, the hold (priority) state, the question state and the read flag, and whether a
// request about it is under way (`isSaving`) or its post failed (`error`). Views watch it
// through `changed()`; its channel holds it (one object per server message and channel).
//
// Ids: a message stored on the server has the server's id, at most 2^52; a message made on
// the client (being written, or a copy for editing made by `dup`) has a temporary id above
// 2^52 from a process-wide counter until its post is answered.
//
// Every setter changes the value at once, so every view shows it while the request runs, and
// sends its command only for a server message. A change the service did not take is told
// (`NotTakenChanges`: "Could not hold Bo's message in “General”: the service refused it"),
// unless the session ended meanwhile, and the message shows the service's state again: the
// last value the service is known to hold, unless a later change of the person's is still on
// its way (`ChangeTrack`). For 60 seconds after the user changed the read flag of a server
// message, the read flag of server answers is not applied (the server may still report the
// old state).
class ChatMessage : public QObject
{
    Q_OBJECT
public:
    // Temporary ids count up from here; server ids stay at or below.
    static constexpr qint64 tempIdBase = 4503599627370496;
    // How long after a read change of the user a server's read flag is ignored.
    static constexpr std::chrono::seconds readHoldWindow{60};

    ~ChatMessage() override;

    // --- Making messages ---

    // A new local message of the text (kept as given). Throws std::logic_error when no person
    // is given and nobody is signed in.
    static QSharedPointer<ChatMessage> create(const QString &text,
                                              const ChatMessageOptions &options = {});
    // A message from a server message object; a missing "msgId" gives a temporary id. Throws
    // AnswerError, before making anything, for an object that is not a map, lacks
    // "postDate" or has a value of the wrong kind (see `updateFromSite`).
    static QSharedPointer<ChatMessage> fromSite(const Json &map, qint64 channelId);
    // A local copy for editing (the message dialog): text, channel, author, date, the four
    // tags, read flag and hold, under a new temporary id, so its setters never reach the
    // server. `saveFrom` sends what was changed on it.
    QSharedPointer<ChatMessage> dup() const;

    // Merges a server message object: each key present replaces its field ("msgId", "poster",
    // "postDate", the four "..._tags", "read" unless within the read window, "hold", "text";
    // null texts read as empty). `channelId` replaces the channel number when given. Notifies
    // even when nothing changed. Throws AnswerError, before changing anything, when
    // "msgId", "uid" or "postDate" is not a number of milliseconds or an integer, a tag or the
    // text is neither text nor null, "read" neither true, false nor null, or "hold" a text
    // that is not a number. None (a null map) merges nothing.
    void updateFromSite(const Json &map, std::optional<qint64> channelId = std::nullopt);
    // Takes over the fields of another object of the same message (the server sent it again):
    // as `updateFromSite`, the read flag only outside the read window. Notifies when anything
    // changed; answers whether the read flag changed.
    bool takeOver(const ChatMessage &other);

    // --- Fields ---

    qint64 msgId() const { return m_msgId; }
    // Made on the client and not (yet) stored on the server.
    bool isLocal() const { return m_msgId > tempIdBase; }
    // The author; null for a server message that names none.
    QSharedPointer<Persona> persona() const { return m_persona; }
    QDateTime postDate() const { return m_postDate; }
    const QString &text() const { return m_text; }
    // Trimmed; notifies only when the text changes.
    void setText(const QString &text);
    const QString &peopleTags() const { return m_peopleTags; }
    const QString &privateTags() const { return m_privateTags; }
    const QString &publicTags() const { return m_publicTags; }
    const QString &systemTags() const { return m_systemTags; }
    qint64 channelId() const { return m_channelId; }
    bool read() const { return m_read; }
    HoldType hold() const { return m_hold; }
    // Until when server answers do not change the read flag; none outside a read window.
    std::optional<QDateTime> readHoldUntil() const { return m_readHoldUntil; }

    // The text of a failed post ("Unable to post this message to Corvane"), none otherwise.
    const std::optional<QString> &error() const { return m_error; }
    bool failed() const { return m_error.has_value(); }
    // Notifies only when the text changes.
    void setError(const std::optional<QString> &error);

    // True while a request about the message (post, read, hold, question, tags) runs.
    bool isSaving() const { return m_actions > 0; }
    // Counts the request as running (notifying) until it ends (notifying again), then answers
    // its answer or rethrows its failure.
    template <typename T> QCoro::Task<T> addAction(QCoro::Task<T> pending)
    {
        const auto alive = m_lifeline.guard();
        beginAction();
        std::exception_ptr failure;
        std::optional<T> answer;
        try {
            answer = co_await std::move(pending);
        } catch (...) {
            failure = std::current_exception();
        }
        if (alive)
            endAction();
        if (failure)
            std::rethrow_exception(failure);
        co_return std::move(*answer);
    }

    // --- Derived values ---

    // The people the text mentions (avatar links), each once, in the order of first mention;
    // none (not an empty list) without mentions.
    std::optional<QList<qint64>> mentionIdsList() const;
    // The signed-in user is among the mentioned people.
    bool iAmMentioned() const;
    // The question state, from the people tags ("chat_mention_tracked,<person>"), unless a
    // setter changed it since.
    ChatTracked tracked() const;
    // Whose question it is; null without a question.
    QSharedPointer<Persona> trackedPersona() const;
    // Where the message was posted from ("From <source>" in the system tags; "web" when none).
    QString source() const;
    // Icon and text of the source; an unknown source shows as "web".
    FromIconInfo fromIconInfo() const;
    // The source's icon; none for messages posted from this kind of client.
    std::optional<IconRef> sourceIcon() const;
    // The channel, found by its local number; null for number 0 or a channel not registered.
    QSharedPointer<ChatChannel> channel() const;

    // --- Changes sent to the server ---

    // Marks read ("chat.clearmessages") or unread ("chat.unclearmessages") through the command
    // gateway and opens the read window; answers the flag in force afterwards.
    QCoro::Task<bool> setRead(bool read);
    // "chat.holdMessage"; answers the hold in force afterwards.
    QCoro::Task<HoldType> setHold(HoldType hold);
    // Makes it the user's question (true) or no question (false) ("chat.trackMessage"; the
    // people tags of the server's answer are taken over); answers the question state
    // afterwards.
    QCoro::Task<ChatTracked> setTracked(bool tracked);
    // "chat.tagMessage" with both tag texts; answer the tags in force afterwards.
    QCoro::Task<QString> setPublicTags(QString tags);
    QCoro::Task<QString> setPrivateTags(QString tags);
    // Sends what differs between an edited copy (`dup`) and this message: the tags together,
    // the question state, the hold; waits for all of them.
    QCoro::Task<> saveFrom(QSharedPointer<const ChatMessage> edited);

    // --- Process-wide ---

    // Draws the next temporary id.
    static qint64 nextTempId();
    // The last temporary id drawn (tests start from a known value).
    static qint64 lastTempId();
    // The time the read window is measured with; none restores the system clock.
    static void setClock(Clock clock);
    static QDateTime now();

Q_SIGNALS:
    void changed();

private:
    ChatMessage();
    static QSharedPointer<ChatMessage> make();

    // Checks a server message object as `updateFromSite` reads it; throws
    // AnswerError.
    static void checkSiteMap(const Json &map);
    void setPeopleTagsValue(const QString &tags);
    void setSystemTagsValue(const QString &tags);
    // A record of the service's for the hold, the tags and the read flag: shown unless a change
    // of the person's is on its way. Each answers whether the value shown changed.
    bool holdFromService(HoldType hold);
    bool tagsFromService(const QString &publicTags, const QString &privateTags);
    bool readFromService(bool read);
    bool readWindowOpen() const;
    void notifyListeners() { Q_EMIT changed(); }

    void beginAction();
    void endAction();
    // The channel number the server knows the channel by.
    qint64 serverChannelNumber() const;
    // Stores both tags with "chat.tagMessage"; true when the server took them.
    QCoro::Task<bool> saveTags();
    // Tells the person of a change of this message the service did not take: `change` is what
    // the person did, "%1" standing for whose message it is ("Could not hold %1"). Nothing for a
    // session that ended since `session` was taken.
    void tellNotTaken(const QString &change, const std::exception_ptr &failure,
                      const std::optional<quint64> &session) const;
    QCoro::Task<QString> setTags(QString ChatMessage::*field, QString tags);

    struct TrackedState
    {
        ChatTracked state = ChatTracked::none;
        QSharedPointer<Persona> persona;
    };
    const TrackedState &trackedState() const;

    // The changes on their way and what the service holds; made with the first change of the
    // person's (few messages ever have one).
    struct Changes;
    Changes &changes();

    qint64 m_msgId = 0;
    QSharedPointer<Persona> m_persona;
    QDateTime m_postDate;
    QString m_text;
    QString m_peopleTags;
    QString m_privateTags;
    QString m_publicTags;
    QString m_systemTags;
    qint64 m_channelId = 0;
    bool m_read = false;
    HoldType m_hold = HoldType::cold;
    std::optional<QString> m_error;
    std::optional<QDateTime> m_readHoldUntil;
    int m_actions = 0;
    std::unique_ptr<Changes> m_changes;
    // The question: as the people tags have it (a cache), or as the person set it since.
    mutable std::optional<TrackedState> m_tracked;
    mutable std::optional<QString> m_source;
    // Last: ends first, before anything a continuation might still touch.
    Lifeline m_lifeline;
};
