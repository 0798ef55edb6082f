#include "utils/platform/time_uuid.h"

#include <uuid/uuid.h>

QString TimeUuid::generate()
{
    uuid_t id;
    // The safe variant waits for the clock sequence daemon when one runs, so two processes
    // never hand out the same identifier; without it the library's own sequence is used.
    uuid_generate_time_safe(id);
    char text[37];
    uuid_unparse_lower(id, text);
    return QString::fromLatin1(text);
}
