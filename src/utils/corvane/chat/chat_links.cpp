/*
 * Reads the summary of a discussion out of an answer. It is strict about the counts and about the
 * kind of the list, where a wrong value throws and no summary results, but lenient about the
 * list's elements, which are passed over when no link can be made of them.
 */
#include "utils/corvane/chat/chat_links.h"

#include "utils/corvane/answer_error.h"

#include <stdexcept>

namespace {

// A missing key and an explicit null both give 0, while 3.0 and "3" throw, being no integers.
// `answer` must be an object, which `fromSite` checks first.
qint64 chatLinksCount(const Json &answer, const char *key)
{
    const Json value = answer.value(key, Json());
    if (value.is_null())
        return 0;
    if (!value.is_number_integer())
        throw AnswerError(QStringLiteral("chat links: \"%1\" is not an integer").arg(key),
                          QString::fromLatin1(key));
    return value.get<qint64>();
}

} // namespace

std::optional<ChatLinks> ChatLinks::fromSite(qint64 id, const Json &answer)
{
    // Tested before the kind check, which would refuse a null.
    if (answer.is_null())
        return std::nullopt;
    if (!answer.is_object())
        throw AnswerError(QStringLiteral("chat links: the answer is not a map"));
    chatLinksCount(answer, "hold"); // read for its kind only: the summary keeps no hold count
    ChatLinks links;
    links.id = id;
    links.unread = chatLinksCount(answer, "unread");
    links.total = chatLinksCount(answer, "total");
    links.totalContacts = chatLinksCount(answer, "total-contacts");
    links.unreadContacts = chatLinksCount(answer, "unread-contacts");
    links.totalFiles = chatLinksCount(answer, "total-files");
    links.unreadFiles = chatLinksCount(answer, "unread-files");
    links.unreadLinks = chatLinksCount(answer, "unreadLinks");
    // An absent list reads as null and leaves `links` empty.
    const Json list = answer.value("links", Json());
    if (!list.is_null() && !list.is_array())
        throw AnswerError(QStringLiteral("chat links: \"links\" is not a list"),
                          QStringLiteral("links"));
    if (list.is_array()) {
        for (const Json &element : list) {
            if (std::optional<FileLink> link = FileLink::fromSite(element))
                links.links.append(std::move(*link));
        }
    }
    return links;
}
