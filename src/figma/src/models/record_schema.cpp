/*
 * Turns a missing member or a value that is not an object into a ReadError of kind type.
 */
#include "figma/src/models/record_schema.h"

#include "figma/src/models/field_codecs.h"

namespace figma::schema {

void throwMissing(const char *key)
{
    throw ReadError(ReadError::Kind::type,
                    QStringLiteral("\"%1\" is required but missing").arg(QLatin1String(key)));
}

void throwNotAnObject(const char *record, const Json &value)
{
    // One arg call fills both markers, so a percent sign in the name is not substituted again.
    throw ReadError(ReadError::Kind::type,
                    QStringLiteral("%1 must be read from a JSON object, not from %2")
                        .arg(QLatin1String(record), codec::jsonKindName(value)));
}

} // namespace figma::schema
