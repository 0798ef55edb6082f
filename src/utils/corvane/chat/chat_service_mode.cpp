/*
 * Holds the fixed table that gives each chat mode its request word, label, menu flags and icon,
 * and hands out the long-lived object that loads the mode's channels. The small accessors read
 * single fields through `fields`, so the table is the one place to change a mode. Both the table
 * and the two collections built from it are made on first use and then kept.
 */
#include "utils/corvane/chat/chat_service_mode.h"

#include "utils/corvane/chat/chat_service_mode_info.h"

#include <map>

namespace {

// The three booleans go into the aggregate by position as active, showCount, disabled, so swapping
// two of them still compiles but changes the menu.
ChatServiceModeFields chatModeFields(const char *messageMode, const char *label, bool active,
                                     bool showCount, bool disabled, const char *icon)
{
    return {QLatin1String(messageMode),
            QLatin1String(label),
            active,
            showCount,
            disabled,
            {QStringLiteral("IconsLarge"), QLatin1String(icon)}};
}

} // namespace

const EnumTable<ChatServiceMode, ChatServiceModeFields> &enumTableOf(ChatServiceMode)
{
    using M = ChatServiceMode;
    // The request word does not identify a mode: five modes share "tags", and `hot` sends "hold".
    // Code that must tell modes apart has to compare the enum value.
    static const EnumTable<ChatServiceMode, ChatServiceModeFields> table(
        "ChatServiceMode",
        {
            {M::unknown, "unknown",
             chatModeFields("unknown", "Unknown", false, false, true, "appPicker")},
            {M::unread, "unread", chatModeFields("unread", "Unread", true, true, false, "star")},
            {M::hot, "hot", chatModeFields("hold", "Hot", true, true, false, "colorFlame")},
            {M::tagged, "tagged", chatModeFields("tags", "Tagged", true, false, true, "greenTag")},
            {M::yourMentioned, "yourMentioned",
             chatModeFields("tags", "You're mentioned", true, false, false, "atSign")},
            {M::yourQuestions, "yourQuestions",
             chatModeFields("tags", "You're questions", true, false, true, "colorQuestion")},
            {M::openQuestions, "openQuestions",
             chatModeFields("tags", "Open questions", true, false, true, "greyQuestion")},
            {M::activity, "activity",
             chatModeFields("tags", "Activity", true, false, true, "quill")},
            {M::unreadNoMentions, "unreadNoMentions",
             chatModeFields("unreadNoMentions", "Unread No Mentions", false, false, true, "star")},
        });
    return table;
}

namespace ChatServiceModes {

const ChatServiceModeFields &fields(ChatServiceMode mode)
{
    return enumTable<ChatServiceMode>().info(mode);
}

QString messageMode(ChatServiceMode mode)
{
    return fields(mode).messageMode;
}

QString label(ChatServiceMode mode)
{
    return fields(mode).label;
}

IconRef icon(ChatServiceMode mode)
{
    return fields(mode).icon;
}

ChatServiceModeInfo &info(ChatServiceMode mode)
{
    // Made together on first use, as the overview asks for all of them at once; they live
    // for the process, like the other process-wide model objects.
    static const auto *infos = [] {
        auto *made = new std::map<ChatServiceMode, ChatServiceModeInfo *>;
        for (ChatServiceMode member : enumTable<ChatServiceMode>().all()) {
            // Two objects are created with the mode `unread`, one under each key, so `mode()` of
            // the object stored for `unreadNoMentions` answers `unread`.
            const ChatServiceMode loads =
                member == ChatServiceMode::unreadNoMentions ? ChatServiceMode::unread : member;
            made->emplace(member, new ChatServiceModeInfo(loads));
        }
        return made;
    }();
    // `at` throws for a value that has no table entry instead of adding an empty one.
    return *infos->at(mode);
}

// Filters by `active` alone, so greyed modes such as `tagged` are included, while `unknown` and
// `unreadNoMentions` are left out.
const QList<ChatServiceMode> &activeValues()
{
    static const QList<ChatServiceMode> values = [] {
        QList<ChatServiceMode> active;
        for (ChatServiceMode member : enumTable<ChatServiceMode>().all()) {
            if (fields(member).active)
                active.append(member);
        }
        return active;
    }();
    return values;
}

} // namespace ChatServiceModes
