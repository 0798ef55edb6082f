/*
 * Keeps one shared link summary per discussion and reloads it when the chat value moves while
 * somebody listens. `shared` finds or creates the object, listeners switch its following on and
 * off, and `updater` fetches and signals only real changes. `m_chatValue` records the value of the
 * last read; setting it to 0 marks the summary as out of date, which `forget`, `dirty` and a
 * forced update rely on.
 */
#include "utils/corvane/chat/tracked_chat_links.h"

#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_commands.h"
#include "utils/corvane/chat/chat_signals.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/item.h"
#include "utils/corvane/item_registry_signals.h"

#include <QHash>

namespace {

QHash<LinkId, TrackedChatLinks *> &trackedChatLinksMap()
{
    // Kept for the process, like the objects in it.
    static auto *map = new QHash<LinkId, TrackedChatLinks *>;
    return *map;
}

QList<TrackedChatLinks *> &trackedChatLinksListening()
{
    static auto *list = new QList<TrackedChatLinks *>;
    return *list;
}

} // namespace

// The static connection is made once, on the first call for whichever discussion, so touched
// channels have no effect before that.
TrackedChatLinks &TrackedChatLinks::shared(const LinkId &linkId)
{
    // The channels tell when the user changed a read flag in a discussion.
    static const QMetaObject::Connection touched =
        QObject::connect(&ChatSignals::instance(), &ChatSignals::channelTouched, &touchChannelId);
    Q_UNUSED(touched);
    // A reference to the map's slot: a new id inserts a null pointer, which the next lines fill in
    // place.
    TrackedChatLinks *&tracked = trackedChatLinksMap()[linkId];
    if (!tracked)
        tracked = new TrackedChatLinks(linkId);
    return *tracked;
}

TrackedChatLinks::TrackedChatLinks(const LinkId &linkId) : Updater(this), m_linkId(linkId)
{
    connect(&Item::registrySignals(), &ItemRegistrySignals::clearAllChats, this,
            &TrackedChatLinks::forget);
}

// The value is reset even when there is no summary, so the next session reads again; listeners are
// told only if something was dropped.
void TrackedChatLinks::forget()
{
    m_chatValue = 0;
    if (!m_links)
        return;
    m_links.reset();
    notifyListeners();
}

// Returns a copy, so a caller's loop is not disturbed when listeners come or go meanwhile.
QList<TrackedChatLinks *> TrackedChatLinks::listenSet()
{
    return trackedChatLinksListening();
}

void TrackedChatLinks::touchChannelId(qint64 channelId)
{
    const QSharedPointer<ChatChannel> channel = ChatChannel::fromChannelId(channelId);
    if (!channel)
        return;
    // `value` answers null for a discussion nobody asked for and, unlike `[]`, adds no entry.
    if (TrackedChatLinks *tracked = trackedChatLinksMap().value(channel->linkId()))
        tracked->dirty();
}

QFuture<void> TrackedChatLinks::update(bool force)
{
    if (force)
        m_chatValue = 0;
    return updateNow();
}

QCoro::Task<void> TrackedChatLinks::updater()
{
    const Lifeline::Guard alive = m_lifeline.guard();
    Corvane *client = Corvane::existing();
    if (!client)
        co_return;
    const auto session = client->sessionGuard();
    const qint64 value = client->curChat();
    if (value == m_chatValue)
        co_return;
    // Stored before the wait, so further runs with the same value do not ask again, and a `dirty`
    // during the wait can reset it to 0 without being overwritten afterwards.
    m_chatValue = value;
    std::optional<ChatLinks> links;
    try {
        links = co_await ChatCommands::links(m_linkId);
    } catch (const std::exception &) {
        // Shown as no summary; the next chat value reads it again.
    }
    if (!alive)
        co_return;
    // The answer belongs to a session that has ended and is discarded, leaving `m_links` as it is.
    if (!session) {
        m_chatValue = 0; // read again in the next session
        co_return;
    }
    // A new chat value means a message somewhere; the views of this discussion build anew only
    // when its own summary changed (a screen reader's place and the focus stay otherwise).
    if (links == m_links)
        co_return;
    // After a failed request `links` is empty, so a summary shown before is replaced by none and
    // the listeners hear of it.
    m_links = std::move(links);
    notifyListeners();
}

// Without listeners the object is only marked; the read happens when the first one arrives.
void TrackedChatLinks::dirty()
{
    m_chatValue = 0;
    if (hasListeners())
        update();
}

void TrackedChatLinks::addListener(QObject *listener)
{
    if (!listener || m_listeners.contains(listener))
        return;
    // Taken before the append, as only the first listener starts the following and the immediate
    // read.
    const bool first = m_listeners.isEmpty();
    m_listeners.append(listener);
    connect(listener, &QObject::destroyed, this, [this, listener] { listenerGone(listener); });
    if (first) {
        m_chatListener = connect(&Corvane::instance().chatNotifier(), &ChangeNotifier::changed,
                                 this, [this] { update(); });
        trackedChatLinksListening().append(this);
        update();
    }
}

void TrackedChatLinks::removeListener(QObject *listener)
{
    if (!m_listeners.removeOne(listener))
        return;
    disconnect(listener, &QObject::destroyed, this, nullptr);
    if (m_listeners.isEmpty())
        stopListening();
}

void TrackedChatLinks::listenerGone(QObject *listener)
{
    if (m_listeners.removeOne(listener) && m_listeners.isEmpty())
        stopListening();
}

// Undoes what the first `addListener` set up. The object and its summary stay in the map for the
// next listener.
void TrackedChatLinks::stopListening()
{
    disconnect(m_chatListener);
    m_chatListener = {};
    trackedChatLinksListening().removeOne(this);
}
