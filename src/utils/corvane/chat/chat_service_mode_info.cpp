/*
 * Keeps the channels of one chat mode and turns them into flat rows of headers and messages. A
 * scheduled run of `updater` returns early when neither the chat value nor the project filter
 * moved; otherwise it fetches, reads the channels one by one and then replaces the list. The run
 * does not build rows: it drops them and signals, and `getList` builds them when next asked,
 * pruning channels as it goes. Changes that affect only the filtering drop the rows without a new
 * fetch.
 */
#include "utils/corvane/chat/chat_service_mode_info.h"

#include "framework/log.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_commands.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/chat/chat_signals.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/item.h"
#include "utils/corvane/item_registry_signals.h"
#include "utils/corvane/project_filter.h"
#include "utils/extensions/string_colors.h"

namespace {

// The number of the project the filter holds, none without one.
std::optional<qint64> chatModeFilterProject()
{
    const Project::Ptr project = ProjectFilter::instance().project();
    if (!project)
        return std::nullopt;
    // A project whose number is not an integer is treated like no filter at all.
    const Json id = project->intId();
    if (!id.is_number_integer())
        return std::nullopt;
    return id.get<qint64>();
}

} // namespace

ChatServiceModeInfo::ChatServiceModeInfo(ChatServiceMode mode, QObject *parent)
    : QObject(parent), Updater(this), m_mode(mode)
{
    // Only the unread lists depend on read flags; the signal reaches every list, and
    // `readChanged` picks.
    connect(&ChatSignals::instance(), &ChatSignals::readChanged, this,
            &ChatServiceModeInfo::readChanged);
    connect(&Item::registrySignals(), &ItemRegistrySignals::clearAllChats, this,
            &ChatServiceModeInfo::forget);
}

ChatServiceModeInfo::~ChatServiceModeInfo()
{
    // The QObject base drops connections only after the members are gone, so a listener destroyed
    // in between would otherwise reach `listenerGone` with `m_listeners` already destroyed.
    for (QObject *listener : std::as_const(m_listeners))
        disconnect(listener, &QObject::destroyed, this, nullptr);
}

// Only the step from no listener to one connects to the chat notifier. No load starts here; that
// takes a change of the notifier or a call of `update`.
void ChatServiceModeInfo::addListener(QObject *listener)
{
    if (!listener || m_listeners.contains(listener))
        return;
    if (m_listeners.isEmpty()) {
        Log::note(StringColors::green(QStringLiteral("Listening to ") + enumQualified(m_mode)));
        Corvane &client = Corvane::instance();
        m_chatListener = connect(&client.chatNotifier(), &ChangeNotifier::changed, this,
                                 &ChatServiceModeInfo::update);
    }
    m_listeners.append(listener);
    connect(listener, &QObject::destroyed, this, [this, listener] { listenerGone(listener); });
}

void ChatServiceModeInfo::removeListener(QObject *listener)
{
    if (!m_listeners.removeOne(listener))
        return;
    // Without this, removing and adding the same listener would leave it with two `destroyed`
    // connections.
    disconnect(listener, &QObject::destroyed, this, nullptr);
    if (m_listeners.isEmpty())
        stopListening();
}

// Runs while the listener is being destroyed, so the pointer is only compared, not dereferenced.
void ChatServiceModeInfo::listenerGone(QObject *listener)
{
    if (m_listeners.removeOne(listener) && m_listeners.isEmpty())
        stopListening();
}

// `m_force` makes the next run load even if its values equal the cleared ones. Channels and rows
// are left alone here; clearing them is the work of `forget`.
void ChatServiceModeInfo::dropEndedSessionLoad()
{
    // An answer of an ended session fills nothing of the next one, which loads afresh.
    m_chatValue.reset();
    m_projectId.reset();
    m_force = true;
    m_loading = false;
    m_loadingNotifier.notifyListeners();
}

void ChatServiceModeInfo::stopListening()
{
    Log::note(StringColors::green(QStringLiteral("Stop listening to ") + enumQualified(m_mode)));
    disconnect(m_chatListener);
    m_chatListener = {};
}

void ChatServiceModeInfo::update()
{
    Updater::update(updateDelay);
}

void ChatServiceModeInfo::forceUpdate()
{
    m_force = true;
    update();
}

void ChatServiceModeInfo::updateList()
{
    m_rows.reset();
    notifyListeners();
}

void ChatServiceModeInfo::forget()
{
    // Cancelled first, so that a run queued before the session ended does not start afterwards.
    cancelScheduled();
    m_channels.clear();
    m_rows.reset();
    m_count = 0;
    m_chatValue.reset();
    m_projectId.reset();
    // Makes `getList` answer none, as before any load, rather than an empty list.
    m_firstLoad = true;
    m_force = true;
    notifyListeners();
}

// Without built rows there is nothing out of date, so no signal goes out.
void ChatServiceModeInfo::readChanged()
{
    if (m_mode == ChatServiceMode::unread && m_rows)
        updateList();
}

QCoro::Task<void> ChatServiceModeInfo::updater()
{
    const std::optional<qint64> project = chatModeFilterProject();
    Corvane *client = Corvane::existing();
    const std::optional<qint64> chat = client ? std::optional(client->curChat()) : std::nullopt;
    // With 12 and project 3 remembered, a run that finds 12 and 3 ends here, while 13 and 3, or 12
    // without a project, loads.
    if (!m_force && chat == m_chatValue && project == m_projectId)
        co_return;
    // Cleared before the first wait, so a `forceUpdate` during the load counts for the next run.
    // The values are also remembered up front: a failed request is not repeated until one of them
    // moves or a load is forced.
    m_force = false;
    m_loading = true;
    m_loadingNotifier.notifyListeners();
    m_chatValue = chat;
    m_projectId = project;

    // Only three modes have lists of the server; the others finish with what they have.
    const auto alive = m_lifeline.guard();
    std::optional<Json> list;
    if (client) {
        bool sessionEnded = false;
        try {
            if (m_mode == ChatServiceMode::unread || m_mode == ChatServiceMode::hot) {
                list = co_await ChatCommands::messagesByProject(
                    project, ChatServiceModes::messageMode(m_mode));
                // An empty answer means the session ended. An exception leaves the flag false, so
                // the run finishes normally with the old channels.
                sessionEnded = !list;
            } else if (m_mode == ChatServiceMode::yourMentioned) {
                list = co_await ChatCommands::messagesByMentioning(project);
                sessionEnded = !list;
            }
        } catch (const std::exception &error) {
            Log::error(error);
        }
        // The object may have been destroyed during the wait, so this check comes before any
        // member is touched.
        if (!alive)
            co_return;
        // An answer of an ended session fills nothing of the next one, which loads afresh.
        if (sessionEnded) {
            dropEndedSessionLoad();
            co_return;
        }
    }

    if (list && list->is_array()) {
        // Their messages are read in slices: the list shown stays as it was until all are in.
        QList<QSharedPointer<ChatChannel>> channels;
        bool ended = false;
        try {
            for (Json &description : *list) {
                const QSharedPointer<ChatChannel> channel =
                    co_await ChatChannel::readSiteMap(std::move(description));
                if (!alive)
                    co_return;
                // The session ended meanwhile: nothing of its answer is listed.
                ended = !channel;
                if (ended)
                    break;
                channels.append(channel);
            }
        } catch (const std::exception &error) {
            Log::error(error);
        }
        if (ended) {
            dropEndedSessionLoad();
            co_return;
        }
        // An error while reading ends the loop, and the channels read up to then become the list.
        m_channels = std::move(channels);
    }

    // The state is settled before either signal, so a listener that calls `getList` in response
    // gets fresh rows.
    m_rows.reset();
    m_firstLoad = false;
    m_loading = false;
    m_loadingNotifier.notifyListeners();
    notifyListeners();
}

// Answers the cached rows if there are any. Otherwise it rebuilds rows, count and `m_channels`
// together, so `count()` is current only after this call.
const std::optional<QList<ChatModeRow>> &ChatServiceModeInfo::getList()
{
    if (m_rows || m_firstLoad)
        return m_rows;
    const std::optional<qint64> project = chatModeFilterProject();
    QList<ChatModeRow> rows;
    int count = 0;
    QList<QSharedPointer<ChatChannel>> kept;
    for (const QSharedPointer<ChatChannel> &channel : std::as_const(m_channels)) {
        // Channels of other projects get no rows but are kept, so they can appear when the filter
        // changes without a load.
        if (project && channel->projectId() != project) {
            kept.append(channel);
            continue;
        }
        // The header is added before it is known whether a message follows. If it lands at index 4
        // and the size is still 5 after the loop, nothing passed and it is taken off again.
        const qsizetype header = rows.size();
        rows.append({channel, {}});
        const QList<QSharedPointer<ChatMessage>> &messages = channel->messages();
        for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
            if (passes(**it)) {
                rows.append({channel, *it});
                ++count;
            }
        }
        if (rows.size() == header + 1)
            rows.removeLast(); // no message of the mode: gone until the next load
        else
            kept.append(channel);
    }
    m_channels = std::move(kept);
    m_count = count;
    m_rows = std::move(rows);
    return m_rows;
}

// For `hot`, simmer and warm messages pass as well as hot ones. Modes without a case of their own
// list every message.
bool ChatServiceModeInfo::passes(const ChatMessage &message) const
{
    switch (m_mode) {
    case ChatServiceMode::unread:
        return !message.read();
    case ChatServiceMode::hot:
        return message.hold() != HoldType::cold;
    case ChatServiceMode::yourMentioned:
        return !message.read() && message.iAmMentioned();
    default:
        return true;
    }
}
