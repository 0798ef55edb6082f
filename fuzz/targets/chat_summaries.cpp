// The summaries of the chat in server answers: a discussion's summary ("chat.channel.links")
// with its file links, and the per-project lists of the chat counts ("trackedCounts" and its
// kin). A bad summary or list is refused with AnswerError, a bad file link is left
// out; nothing else may escape.

#include "../support/fuzz_target.h"

#include "utils/corvane/answer_error.h"
#include "utils/corvane/chat/chat_links.h"
#include "utils/corvane/services/chat_service.h"
#include "utils/extensions/json_reader.h"

#include <stdexcept>

CORVANE_FUZZ_TARGET(chat_summaries)
{
    Json answer;
    try {
        answer = readJson(std::string_view(reinterpret_cast<const char *>(data), size));
    } catch (const JsonReadError &) {
        return 0;
    }

    try {
        const std::optional<ChatLinks> links = ChatLinks::fromSite(7, answer);
        FUZZ_CHECK(links.has_value() == !answer.is_null());
        if (links) {
            const Json list = answer.value("links", Json::array());
            FUZZ_CHECK(links->links.size() <= qsizetype(list.size()));
        }
    } catch (const AnswerError &) {
    }

    try {
        const ChatService::ProjectCounts counts = ChatService::stdCounts(answer);
        // "projectid" 0 counts under none, never under 0.
        FUZZ_CHECK(!counts.contains(std::optional<qint64>(0)));
    } catch (const AnswerError &) {
    }
    return 0;
}
