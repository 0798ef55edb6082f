/*
 * Turns the server's chat change value into per-project counts and the section's two badges. A
 * move of the value schedules a run of the updater, which refreshes the channels on screen, asks
 * for the counts, spreads the answer over the mode counts and then sets the badges. The value is
 * noted only at the end of a complete run, so a run that failed is not mistaken for a finished
 * one. Closing stops the schedule and clears all of this state.
 */
#include "utils/corvane/services/chat_service.h"

#include "framework/log.h"
#include "utils/corvane/answer_error.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/services/count_commands.h"
#include "utils/extensions/string_colors.h"

#include <QStringList>

#include <stdexcept>

namespace {

qint64 chatCountAt(const Json &entry, std::size_t index)
{
    // Indexing a constant JSON array is unchecked, so the length is tested first; a short entry
    // becomes an error that the callers log.
    if (index >= entry.size())
        throw AnswerError(QStringLiteral("chat counts: entry of %1 items: %2")
                              .arg(entry.size())
                              .arg(fromStd(entry.dump())));
    const Json &value = entry[index];
    if (!value.is_number_integer())
        throw AnswerError(QStringLiteral("chat counts: item %1 is not an integer: %2")
                              .arg(index)
                              .arg(fromStd(entry.dump())));
    return value.get<qint64>();
}

} // namespace

ChatService &ChatService::instance()
{
    static ChatService *service = new ChatService;
    return *service;
}

ChatService::ChatService() : BasicService(ServiceType::chat), Updater(this) {}

qint64 ChatService::modeCount(ChatServiceMode mode, std::optional<qint64> project) const
{
    // Looked up with find, so asking for an unknown mode or project adds no empty entry to the
    // maps.
    const auto counts = m_modeCounts.find(mode);
    if (counts == m_modeCounts.end())
        return 0;
    const auto count = counts->second.find(project);
    return count == counts->second.end() ? 0 : count->second;
}

void ChatService::setRedCount(int count)
{
    // Needed although the base setter has the same test: without it the extra notification below
    // would fire for an unchanged count too.
    if (count == redCount())
        return;
    BasicService::setRedCount(count);
    notifyListeners();
}

void ChatService::setOrangeCount(int count)
{
    if (count == orangeCount())
        return;
    BasicService::setOrangeCount(count);
    notifyListeners();
}

QCoro::Task<> ChatService::init()
{
    co_await BasicService::init();
    // Drops the connection of an earlier start, so repeated calls never leave two handlers for one
    // change.
    disconnect(m_chatListener);
    m_chatListener = connect(&Corvane::instance().chatNotifier(), &ChangeNotifier::changed, this,
                             [this] { update(changeDelay); });
    update(firstDelay);
}

QCoro::Task<> ChatService::close()
{
    if (isActive()) {
        // Disconnected before the wait, so a chat value that moves while the channels are being
        // removed schedules no new run.
        disconnect(m_chatListener);
        m_chatListener = {};
        co_await ChatChannel::removeAll();
    }
    // Nothing of this user's chat reaches the next one: the next session counts afresh.
    cancelScheduled();
    m_modeCounts.clear();
    m_chatValue.reset();
    setRedCount(0);
    setOrangeCount(0);
    co_await BasicService::close();
}

QCoro::Task<void> ChatService::updater()
{
    Corvane *client = Corvane::existing();
    if (!client || !isActive())
        co_return;
    const qint64 value = client->curChat();
    // With no value noted yet, as after sign-out, the comparison fails for any value and the
    // counts are requested.
    if (m_chatValue == value)
        co_return;

    // The channels on screen fetch what is new in them.
    for (const QSharedPointer<ChatChannel> &channel : ChatChannel::listenSet())
        channel->update();

    std::optional<CountCommands::ChatCounts> answer;
    try {
        answer = co_await CountCommands::chatCounts(ChatChannel::updateChannelsArgs(), countsDelay);
    } catch (const std::exception &error) {
        // The counts stay; the value is not noted, so the next run asks again.
        Log::error(error);
        co_return;
    }
    // The service may have been closed during the wait; storing the answer then would bring back
    // counts that closing had cleared.
    if (!answer || !isActive())
        co_return;

    // Cleared only once an answer is here, so a failed request keeps the old counts. The clearing
    // is needed because the counting below adds to what it finds.
    m_modeCounts.clear();
    qint64 total = 0;
    qint64 quiet = 0;
    countUnread(answer->unread, total, quiet);
    Log::note(StringColors::pink(QStringLiteral("hold")));
    countHeld(answer->hold);
    // The badges first: malformed question lists below must not keep them stale.
    setRedCount(int(total - quiet));
    // Quiet messages are part of the total, so red takes the difference. Entries with counts 5 and
    // 3, of which 2 and 3 are quiet, give total 8 and quiet 5: red 3, orange 5.
    setOrangeCount(int(quiet));
    notifyListeners();

    try {
        // A malformed list ends the run here: lists already converted stay, later ones are
        // missing, and the value is not noted, so the next run asks again.
        m_modeCounts[ChatServiceMode::yourQuestions] = stdCounts(answer->trackedCounts);
        m_modeCounts[ChatServiceMode::openQuestions] = stdCounts(answer->trackedCountsOthers);
        m_modeCounts[ChatServiceMode::yourMentioned] = stdCounts(answer->importantCounts);
    } catch (const std::exception &error) {
        Log::error(error);
        co_return;
    }
    // This is the value read before the request. If it moved during the wait, the next run sees a
    // difference and counts again.
    m_chatValue = value;
    notifyListeners();
}

void ChatService::countUnread(const Json &entries, qint64 &total, qint64 &quiet)
{
    ProjectCounts &unread = m_modeCounts[ChatServiceMode::unread];
    ProjectCounts &unreadNoMentions = m_modeCounts[ChatServiceMode::unreadNoMentions];
    for (const Json &entry : entries) {
        if (!entry.is_array())
            continue;
        try {
            // Both numbers are read and the channel is looked up before anything is added, so an
            // entry that throws counts nowhere and the loop goes on with the next.
            const qint64 count = chatCountAt(entry, 2);
            const qint64 quietCount = chatCountAt(entry, 7);
            if (const QSharedPointer<ChatChannel> channel = ChatChannel::findFromArray(entry)) {
                unread[channel->projectId()] += count;
                unreadNoMentions[channel->projectId()] += quietCount;
            }
            // Added even when no channel was found: the badges include such messages, the
            // per-project counts do not.
            total += count;
            quiet += quietCount;
        } catch (const std::exception &error) {
            Log::error(error);
        }
    }
}

void ChatService::countHeld(const Json &entries)
{
    ProjectCounts &hot = m_modeCounts[ChatServiceMode::hot];
    for (const Json &entry : entries) {
        if (!entry.is_array())
            continue;
        try {
            // Reading item 2 also proves that the entry has at least three items, which the
            // unchecked access to item 0 below relies on.
            const qint64 count = chatCountAt(entry, 2);
            QStringList items;
            for (const Json &item : entry)
                items.append(fromStd(item.dump()));
            Log::note(StringColors::lightPink(QStringLiteral("  [") + items.join(u", ") + u']'));
            if (const QSharedPointer<ChatChannel> channel = ChatChannel::findFromArray(entry)) {
                hot[channel->projectId()] += count;
                continue;
            }
            const std::optional<LinkType> type = LinkTypes::fromValue(entry[0]);
            if (!type)
                throw AnswerError(QStringLiteral("chat counts: unknown link type: ") +
                                  fromStd(entry.dump()));
            // Only picks what the log line shows. A persona entry with fewer than five items
            // throws here and is logged as an error instead.
            const Json &which = *type == LinkType::persona ? entry.at(4) : entry.at(2);
            Log::note(StringColors::red(QStringLiteral("  Not Found: %1 (%2), %3")
                                            .arg(enumName(*type))
                                            .arg(LinkTypes::value(*type))
                                            .arg(fromStd(which.dump()))));
        } catch (const std::exception &error) {
            Log::error(error);
        }
    }
}

ChatService::ProjectCounts ChatService::stdCounts(const Json &list)
{
    ProjectCounts counts;
    if (list.is_null())
        return counts;
    if (!list.is_array())
        throw AnswerError(QStringLiteral("chat counts: not a list: ") + fromStd(list.dump()));
    for (const Json &element : list) {
        if (!element.is_object())
            continue;
        const Json project = element.value("projectid", Json());
        const Json total = element.value("total", Json(0));
        if (!(project.is_null() || project.is_number_integer()) || !total.is_number_integer())
            throw AnswerError(QStringLiteral("chat counts: not an integer: ") +
                              fromStd(element.dump()));
        const qint64 id = project.is_null() ? 0 : project.get<qint64>();
        // Repeated projects add up, and an absent, null or 0 project shares the key none. Totals
        // of 2 for project 0, 3 without a project and 4 for project 7 give none 5 and project 7 4.
        counts[id == 0 ? std::nullopt : std::optional(id)] += total.get<qint64>();
    }
    return counts;
}
