#pragma once

#include "utils/corvane/chat/chat_service_mode.h"
#include "utils/corvane/services/basic_service.h"
#include "utils/extensions/json.h"
#include "utils/mixins/updater.h"

#include <QMetaObject>

#include <chrono>
#include <map>
#include <optional>

// The chat section's service. Whenever the server's chat change value moves it refreshes the
// channels a screen shows and asks for the counts ("chat.updatechannels"): unread and held
// messages per channel, open questions and mentions per project. It keeps them per chat mode
// and project and sets the section's badges: red for the unread messages that concern the
// user, orange for the other unread ones. At sign-out it forgets the counts and empties the
// chat registries. Its page, the chat overview, is of the kind `BasicService::chatPageKind`.
class ChatService : public BasicService, public Updater
{
    Q_OBJECT
public:
    // The first run after the services start, and the wait after each move of the chat value.
    static constexpr std::chrono::milliseconds firstDelay{5000};
    static constexpr std::chrono::milliseconds changeDelay{1};
    // The gateway's batch delay for the counts.
    static constexpr std::chrono::milliseconds countsDelay{1};

    // Per project number (none: messages without a project), a count.
    using ProjectCounts = std::map<std::optional<qint64>, qint64>;

    static ChatService &instance();

    // Per chat mode, the counts of the last run (unread, unreadNoMentions, hot, yourQuestions,
    // openQuestions, yourMentioned).
    const std::map<ChatServiceMode, ProjectCounts> &modeCounts() const { return m_modeCounts; }
    // One count of the last run; 0 when there is none.
    qint64 modeCount(ChatServiceMode mode, std::optional<qint64> project) const;
    // The chat change value of the last successful run.
    std::optional<qint64> chatValue() const { return m_chatValue; }

    // A new value is stored (the counts notifier fires and the listeners hear of it), then
    // the listeners are told once more, as the chat screens read the badges from the service.
    void setRedCount(int count);
    void setOrangeCount(int count);

    QCoro::Task<> init() override;
    QCoro::Task<> close() override;

    // The per-project counts of a list of {"projectid", "total"} (absent: none); "projectid" 0
    // counts under none. Throws AnswerError for a value of the wrong kind.
    static ProjectCounts stdCounts(const Json &list);

protected:
    QCoro::Task<void> updater() override;

private:
    ChatService();

    // Count the entries of unread and of held messages into the mode counts.
    void countUnread(const Json &entries, qint64 &total, qint64 &quiet);
    void countHeld(const Json &entries);

    std::map<ChatServiceMode, ProjectCounts> m_modeCounts;
    std::optional<qint64> m_chatValue;
    QMetaObject::Connection m_chatListener;
};
