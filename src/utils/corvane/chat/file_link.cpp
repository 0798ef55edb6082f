/*
 * Checks one element of a discussion's link list and keeps only its text. Time and unread flag are
 * validated but not stored, yet a bad one rejects the whole element. Each failure is thrown, then
 * caught in `fromSite`, which logs it and answers none, so one bad element does not stop its
 * caller.
 */
#include "utils/corvane/chat/file_link.h"

#include "framework/log.h"
#include "utils/corvane/answer_error.h"
#include "utils/extensions/string_colors.h"

#include <QDateTime>

#include <cmath>

namespace {

void checkFileLinkTime(const Json &time)
{
    if (!time.is_number())
        throw AnswerError(QStringLiteral("file link without a time"), QStringLiteral("time"));
    // Times of the web's own dates: at most 8.64e15 ms either side of the epoch (checked
    // before the conversion, which would overflow for larger numbers).
    const double ms = time.get<double>();
    // The finite test is needed because a NaN would pass the size comparison, and both must come
    // before the cast to an integer.
    if (!std::isfinite(ms) || std::abs(ms) > 8.64e15 ||
        !QDateTime::fromMSecsSinceEpoch(qint64(ms)).isValid())
        throw AnswerError(QStringLiteral("file link with a time out of range"),
                          QStringLiteral("time"));
}

} // namespace

std::optional<FileLink> FileLink::fromSite(const Json &element)
{
    try {
        if (!element.is_object())
            throw AnswerError(QStringLiteral("file link is not an object"));
        // A missing key reads as null, which is not a number, so an absent time is rejected too.
        checkFileLinkTime(element.value("time", Json()));
        const Json unread = element.value("unread", Json());
        if (!unread.is_null() && !unread.is_boolean())
            throw AnswerError(QStringLiteral("file link with an unread flag that is not a boolean"),
                              QStringLiteral("unread"));
        // A number is kept as its JSON text, 42 becoming "42". A missing or null text still gives
        // a link, with `text` unset.
        const Json text = element.value("text", Json());
        FileLink link;
        if (text.is_string())
            link.text = fromStd(text.get<std::string>());
        else if (text.is_number())
            link.text = fromStd(text.dump());
        else if (!text.is_null())
            throw AnswerError(QStringLiteral("file link with a text that is not a text"),
                              QStringLiteral("text"));
        return link;
    } catch (const std::exception &error) {
        Log::note(StringColors::redBold(QString::fromUtf8(error.what())));
        return std::nullopt;
    }
}
