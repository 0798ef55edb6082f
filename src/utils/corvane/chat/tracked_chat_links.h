#pragma once

#include "framework/lifeline.h"
#include "utils/corvane/chat/chat_links.h"
#include "utils/corvane/link_id.h"
#include "utils/mixins/updater.h"

#include <QFuture>
#include <QList>
#include <QMetaObject>
#include <QObject>

#include <optional>

// Keeps the summary of one object's discussion (`ChatLinks`) up to date for a screen that
// shows it: while it has listeners it reads the summary again whenever the chat change value
// moves, and at once when the user changed a read flag in that discussion or posted in it.
// One object per `LinkId`, kept for the process.
class TrackedChatLinks : public QObject, public Updater
{
    Q_OBJECT
public:
    // The object of a `LinkId`, made on first request.
    static TrackedChatLinks &shared(const LinkId &linkId);
    // The objects that have listeners.
    static QList<TrackedChatLinks *> listenSet();
    // The discussion of the channel with this local number changed on the client: its object
    // (if one was asked for) reads again.
    static void touchChannelId(qint64 channelId);

    const LinkId &linkId() const { return m_linkId; }
    // The last summary read; none before the first read and after a failed one.
    const std::optional<ChatLinks> &links() const { return m_links; }
    // The chat change value of the last read; 0 marks the summary out of date.
    qint64 chatValue() const { return m_chatValue; }

    // Reads the summary when the chat change value moved since the last read (`force`: in any
    // case). One read loop runs at a time; a request while it runs makes it look once more.
    QFuture<void> update(bool force = false);
    using Updater::isUpdating;
    // Marks the summary out of date and, while listened to, reads it again.
    void dirty();
    // The session ended: its summary goes; a screen of the next session reads afresh.
    void forget();

    // A screen showing the summary; a listener is counted once and drops out by itself when
    // it is destroyed. The first one reads and starts following the chat change value.
    void addListener(QObject *listener);
    void removeListener(QObject *listener);
    bool hasListeners() const { return !m_listeners.isEmpty(); }

    void notifyListeners() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

protected:
    // One read of the summary (`update`).
    QCoro::Task<void> updater() override;

private:
    explicit TrackedChatLinks(const LinkId &linkId);

    void listenerGone(QObject *listener);
    void stopListening();

    LinkId m_linkId;
    qint64 m_chatValue = 0;
    std::optional<ChatLinks> m_links;
    QList<QObject *> m_listeners;
    QMetaObject::Connection m_chatListener;
    // Last: ends first, before anything a continuation might still touch.
    Lifeline m_lifeline;
};
