#pragma once

#include "utils/corvane/chat/file_link.h"
#include "utils/corvane/link_id.h"
#include "utils/extensions/json.h"

#include <QList>

#include <optional>

// The server's summary of the discussion of one object ("chat.channel.links"): its unread and
// total messages, contacts and files, and the links posted in it.
struct ChatLinks
{
    qint64 id = 0;
    qint64 unread = 0;
    qint64 total = 0;
    qint64 totalContacts = 0;
    qint64 unreadContacts = 0;
    qint64 totalFiles = 0;
    qint64 unreadFiles = 0;
    QList<FileLink> links;
    qint64 unreadLinks = 0;

    bool operator==(const ChatLinks &) const = default;

    // The summary of an answer; none for none. Throws AnswerError for a count that is
    // not an integer or "links" that is not a list; malformed links are left out.
    static std::optional<ChatLinks> fromSite(qint64 id, const Json &answer);
};
