/*
 * Sorts the failure of a command into a reason and gives that reason its words, one wording for a
 * single item and one for several.
 */
#include "utils/corvane/not_taken_reason.h"

#include "utils/corvane/corvane_exception.h"

const EnumTable<NotTakenReason, NotTakenReasonInfo> &enumTableOf(NotTakenReason)
{
    static const EnumTable<NotTakenReason, NotTakenReasonInfo> table(
        "NotTakenReason", {
                              {NotTakenReason::refused,
                               "refused",
                               {QStringLiteral("the service refused it"),
                                QStringLiteral("the service refused them")}},
                              {NotTakenReason::deletedElsewhere,
                               "deletedElsewhere",
                               {QStringLiteral("it was deleted elsewhere"),
                                QStringLiteral("they were deleted elsewhere")}},
                              {NotTakenReason::unreachable,
                               "unreachable",
                               {QStringLiteral("the service could not be reached"),
                                QStringLiteral("the service could not be reached")}},
                          });
    return table;
}

namespace NotTakenReasons {

NotTakenReason of(const std::exception_ptr &failure)
{
    // Rethrowing a null pointer is undefined behaviour, so a missing failure is answered before
    // the try.
    if (!failure)
        return NotTakenReason::refused;
    try {
        // The type held by an exception_ptr shows only when it is thrown again, so the handlers
        // below do the sorting. None of them gives deletedElsewhere: a caller that knows the item
        // is gone has to choose that reason itself.
        std::rethrow_exception(failure);
    } catch (const CorvaneNetworkException &) {
        return NotTakenReason::unreachable;
    } catch (...) {
        return NotTakenReason::refused;
    }
}

QString told(NotTakenReason reason, bool many)
{
    const NotTakenReasonInfo &info = enumTable<NotTakenReason>().info(reason);
    return many ? info.toldOfMany : info.told;
}

} // namespace NotTakenReasons
