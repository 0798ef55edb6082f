#include "utils/corvane/not_taken_changes.h"

NotTakenChanges &NotTakenChanges::shared()
{
    // Lives as long as the process: listeners connect with a context object of their own.
    static NotTakenChanges *const changes = new NotTakenChanges;
    return *changes;
}

QString NotTakenChanges::text(const NotTakenChange &change)
{
    return change.what + QStringLiteral(": ") + NotTakenReasons::told(change.reason, change.many);
}
