#pragma once

#include "framework/change_notifier.h"
#include "framework/lifeline.h"
#include "utils/corvane/chat/chat_mode_row.h"
#include "utils/corvane/chat/chat_service_mode.h"
#include "utils/mixins/updater.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QSharedPointer>

#include <chrono>
#include <optional>

class ChatChannel;

// What the chat overview lists for one mode: the mode's channels for the project filter, loaded
// from the server ("chat.getMessagesByProject" for unread and hot messages,
// "chat.getMessagesbyMentioning" for mentions of the user) whenever the chat change value or
// the filter moved, and the rows built from them. While a screen listens (`addListener`) it
// follows the chat change value; lists of unread messages are dropped when a read flag
// changes, so the next build leaves read messages out.
class ChatServiceModeInfo : public QObject, public Updater
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds updateDelay{20};

    explicit ChatServiceModeInfo(ChatServiceMode mode, QObject *parent = nullptr);
    ~ChatServiceModeInfo() override;

    ChatServiceMode mode() const { return m_mode; }

    // A screen showing the mode; a listener is counted once and drops out by itself when it is
    // destroyed. The first one starts following the chat change value, the last one ends it.
    void addListener(QObject *listener);
    void removeListener(QObject *listener);
    bool hasListeners() const { return !m_listeners.isEmpty(); }

    // Loads 20 ms later (requests in between fold into one) when the chat change value or the
    // project filter moved since the last load.
    void update();
    // Loads even when nothing moved (the user picked the mode).
    void forceUpdate();
    // Drops the built rows and tells the listeners (the page opened, the filter changed).
    void updateList();
    // A read flag changed: the unread lists drop their rows.
    void readChanged();
    // The session ended: nothing of its channels stays listed; the next run loads afresh.
    void forget();

    // The rows for the project filter: each channel's header followed by its messages that
    // pass the mode's filter, oldest first; channels without such a message are left out
    // (and dropped from `channels` until the next load). None before the first load.
    const std::optional<QList<ChatModeRow>> &getList();
    // The number of message rows of the last built list.
    int count() const { return m_count; }

    bool firstLoad() const { return m_firstLoad; }
    bool loading() const { return m_loading; }
    ChangeNotifier &loadingNotifier() { return m_loadingNotifier; }
    const QList<QSharedPointer<ChatChannel>> &channels() const { return m_channels; }
    std::optional<qint64> chatValue() const { return m_chatValue; }
    std::optional<qint64> projectId() const { return m_projectId; }

    void notifyListeners() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

protected:
    QCoro::Task<void> updater() override;

private:
    bool passes(const ChatMessage &message) const;
    void listenerGone(QObject *listener);
    void stopListening();
    // Forgets a load whose session ended, so the next session loads afresh.
    void dropEndedSessionLoad();

    ChatServiceMode m_mode;
    std::optional<qint64> m_chatValue;
    std::optional<qint64> m_projectId;
    bool m_firstLoad = true;
    bool m_loading = false;
    bool m_force = true;
    ChangeNotifier m_loadingNotifier;
    QList<QSharedPointer<ChatChannel>> m_channels;
    std::optional<QList<ChatModeRow>> m_rows;
    int m_count = 0;
    QList<QObject *> m_listeners;
    QMetaObject::Connection m_chatListener;
    // Last: ends first, before anything a run might still touch.
    Lifeline m_lifeline;
};
