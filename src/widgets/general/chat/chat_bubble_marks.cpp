/*
 * Builds the row of marks for one message by asking it about four things in turn: its question,
 * its hold, its tags and its source. Each adds at most one mark, and the order of the blocks is
 * the order in the header. A message with none of them gives an empty list.
 */
#include "widgets/general/chat/chat_bubble_marks.h"

#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/chat/hold_type.h"
#include "utils/corvane/persona.h"
#include "widgets/svg/icon_resolver.h"
#include "widgets/svg/icons_large.h"
#include "widgets/svg/svg_string_source.h"

QList<ChatBubblePainter::Mark> ChatBubbleMarks::of(const ChatMessage &message)
{
    using Mark = ChatBubblePainter::Mark;
    QList<Mark> marks;
    const ChatTracked tracked = message.tracked();
    if (tracked != ChatTracked::none) {
        const auto who = message.trackedPersona();
        // Without a persona the mark still shows, with the name left blank in its words.
        marks << Mark{IconsLarge::colorQuestion().svg(),
                      tracked == ChatTracked::byMe
                          ? QStringLiteral("Your question")
                          : QStringLiteral("Question set by ") + (who ? who->name() : QString())};
    }
    const HoldType hold = message.hold();
    if (hold != HoldType::cold) {
        // A picture that can't be resolved drops the whole mark, label included, so no blank slot
        // is left in the row.
        if (SvgStringSource *icon = IconResolver::resolve(HoldTypes::icon(hold)))
            marks << Mark{icon->svg(), HoldTypes::label(hold)};
    }
    const bool publicTags = !message.publicTags().isEmpty();
    const bool privateTags = !message.privateTags().isEmpty();
    // Both kinds together give one purple mark instead of a blue and a red one, so this case has
    // to be tested before the single ones.
    if (publicTags && privateTags)
        marks << Mark{IconsLarge::purpleTag().svg(), QStringLiteral("Public and private tags")};
    else if (publicTags)
        marks << Mark{IconsLarge::blueTag().svg(), QStringLiteral("Public tags")};
    else if (privateTags)
        marks << Mark{IconsLarge::redTag().svg(), QStringLiteral("Private tags")};
    if (const auto source = message.sourceIcon()) {
        if (SvgStringSource *icon = IconResolver::resolve(*source))
            marks << Mark{icon->svg(), message.fromIconInfo().text};
    }
    return marks;
}
