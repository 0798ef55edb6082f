#include "widgets/events/event_text_pieces.h"

#include <QChar>

namespace {

// Whether a piece may not start at `at`: the second half of a character of two code units, a
// mark or joiner that belongs to the character before it.
bool bindsToTheOneBefore(QStringView text, qsizetype at)
{
    const QChar here = text.at(at);
    if (here.isLowSurrogate() || here.isMark())
        return true;
    const char16_t code = here.unicode();
    // Zero-width joiner, variation selectors; a joiner before `at` binds `at` to it.
    if (code == 0x200D || (code >= 0xFE00 && code <= 0xFE0F))
        return true;
    return at > 0 && text.at(at - 1).unicode() == 0x200D;
}

} // namespace

qsizetype EventTextPieces::pieceEnd(QStringView text, qsizetype from, qsizetype end)
{
    if (end - from <= longParagraphChars)
        return end;
    const qsizetype length = from + pieceChars;
    for (qsizetype at = length; at > length - spaceReach; --at) {
        if (text.at(at - 1).isSpace())
            return at;
    }
    qsizetype at = length;
    // However the run is made, a piece ends within a few code units of its length.
    while (at > length - 16 && bindsToTheOneBefore(text, at))
        --at;
    return at;
}
