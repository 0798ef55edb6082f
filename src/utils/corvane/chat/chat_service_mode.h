#pragma once

#include "framework/enum_table.h"
#include "framework/icon_ref.h"

#include <QList>
#include <QString>

class ChatServiceModeInfo;

// The views of the chat overview: unread messages, hot messages, messages that mention the
// user, and so on. Each mode has one `ChatServiceModeInfo` that loads and lists its channels.
enum class ChatServiceMode {
    unknown,
    unread,
    hot,
    tagged,
    yourMentioned,
    yourQuestions,
    openQuestions,
    activity,
    unreadNoMentions,
};

struct ChatServiceModeFields
{
    // Sent as "msg-mode" when the mode's channels are asked for.
    QString messageMode;
    // The mode's name on the screens.
    QString label;
    // Offered in the overview's mode menu.
    bool active = false;
    // The menu entry shows how many messages the mode lists.
    bool showCount = false;
    // The menu entry is greyed and does nothing.
    bool disabled = false;
    IconRef icon;
};

const EnumTable<ChatServiceMode, ChatServiceModeFields> &enumTableOf(ChatServiceMode);

namespace ChatServiceModes {

const ChatServiceModeFields &fields(ChatServiceMode mode);
QString messageMode(ChatServiceMode mode);
QString label(ChatServiceMode mode);
IconRef icon(ChatServiceMode mode);

// The mode's information, made on first use and kept for the process. The information of
// `unreadNoMentions` loads and filters as `unread` does, with lists of its own.
ChatServiceModeInfo &info(ChatServiceMode mode);

// The modes the menu offers, in member order.
const QList<ChatServiceMode> &activeValues();

} // namespace ChatServiceModes
