// The chat parts of server answers: channel descriptions with their message objects, single
// message objects, and the channel entries of the chat counts. A bad one is refused with
// AnswerError; nothing else may escape, and what was taken in must read back.

#include "../support/fuzz_target.h"

#include "framework/detached.h"
#include "utils/corvane/answer_error.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/extensions/json_reader.h"

#include <stdexcept>

namespace {

void fuzzReadChatMessage(const ChatMessage &message)
{
    message.mentionIdsList();
    message.tracked();
    message.fromIconInfo();
    message.sourceIcon();
    FUZZ_CHECK(message.isLocal() == (message.msgId() > ChatMessage::tempIdBase));
}

} // namespace

CORVANE_FUZZ_TARGET(chat_answers)
{
    Json answer;
    try {
        answer = readJson(std::string_view(reinterpret_cast<const char *>(data), size));
    } catch (const JsonReadError &) {
        return 0;
    }

    try {
        const auto message = ChatMessage::fromSite(answer, 1);
        fuzzReadChatMessage(*message);
        // What was read is read again the same way.
        message->updateFromSite(answer);
    } catch (const AnswerError &) {
    }

    try {
        const auto channel = ChatChannel::fromSiteMap(answer);
        for (const auto &message : channel->messages())
            fuzzReadChatMessage(*message);
        const auto last = channel->lastMessageId();
        FUZZ_CHECK(!last || *last <= ChatMessage::tempIdBase);
        channel->baseChannelObj().dump();
        FUZZ_CHECK(ChatChannel::updateChannelsArgs().startsWith(QLatin1Char('[')));
    } catch (const AnswerError &) {
    }

    try {
        ChatChannel::findFromArray(answer);
    } catch (const AnswerError &) {
    }

    // Each input starts from empty registries.
    detached(ChatChannel::removeAll(), QStringLiteral("Fuzzing chat answers"));
    return 0;
}
