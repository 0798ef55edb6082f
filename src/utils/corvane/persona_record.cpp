#include "utils/corvane/persona_record.h"

#include "utils/corvane/answer_error.h"
#include "utils/extensions/int_ex.h"

#include <QDateTime>

#include <stdexcept>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// The member of a record under a key, none when it is missing or null. Keys are string views: a
// lookup by C string measures the key and compares it with every member, and the client
// database reads fifty thousand records at once.
const Json *recordMember(const Json &record, std::string_view key)
{
    const Json *member = jsonMember(record, key);
    return member && !member->is_null() ? member : nullptr;
}

std::optional<QString> recordText(const Json &record, std::string_view key)
{
    const Json *value = recordMember(record, key);
    if (!value)
        return std::nullopt;
    return fromStd(value->get_ref<const std::string &>());
}

// Everything the record gives must be of its kind before anything is applied.
void checkRecordKinds(const Json &record)
{
    if (!record.is_object())
        throw AnswerError(QStringLiteral("Persona record: not a map"));
    for (const char *key : PersonaRecord::textKeys) {
        if (const Json *value = recordMember(record, key); value && !value->is_string())
            PersonaRecord::refuse(key);
    }
    if (const Json *cdb = recordMember(record, "cdb"sv); cdb && !cdb->is_boolean())
        PersonaRecord::refuse("cdb"sv);
    for (const std::string_view key : {"w"sv, "h"sv}) {
        if (const Json *value = recordMember(record, key); value && !value->is_number())
            PersonaRecord::refuse(key);
    }
    if (const Json *type = recordMember(record, "type"sv); type && !type->is_number_integer())
        PersonaRecord::refuse("type"sv);
}

// The record time: an integer of milliseconds, a tagged date-time, or now when missing.
qint64 recordTime(const Json &record)
{
    const Json *ts = recordMember(record, "ts"sv);
    if (!ts)
        return QDateTime::currentMSecsSinceEpoch();
    if (ts->is_number_integer())
        return ts->get<qint64>();
    if (ts->is_object() && ts->value("_c_", Json()) == "DateTime" && ts->contains("v") &&
        (*ts)["v"].is_number_integer())
        return (*ts)["v"].get<qint64>();
    PersonaRecord::refuse("ts"sv);
}

} // namespace

void PersonaRecord::refuse(std::string_view key)
{
    throw AnswerError(QStringLiteral("Persona record: unexpected value of \"%1\"")
                          .arg(QLatin1String(key.data(), qsizetype(key.size()))),
                      QString::fromUtf8(key.data(), qsizetype(key.size())));
}

PersonaRecord PersonaRecord::fromJson(const Json &record)
{
    checkRecordKinds(record);
    PersonaRecord r;
    r.time = recordTime(record);
    const Json *version = recordMember(record, "version"sv);
    r.versionOne = version && *version == 1;
    const Json *cdb = recordMember(record, "cdb"sv);
    r.cdb = cdb && cdb->get<bool>();
    r.nickname = recordText(record, "nickname"sv);
    r.fullname = recordText(record, "fullname"sv);
    r.lastname = recordText(record, "lastname"sv);
    if (const Json *w = recordMember(record, "w"sv))
        r.w = *w;
    if (const Json *h = recordMember(record, "h"sv))
        r.h = *h;
    // Numbers past 64 bits (a server's 1e300, say) read as no time rather than as garbage.
    if (const Json *laston = recordMember(record, "laston"sv); laston && laston->is_number())
        r.lastOnMsecs = IntEx::safeParse(*laston);
    r.avatar = PersonaAvatar::Source::fromRecord(record);
    if (const Json *type = recordMember(record, "type"sv))
        r.typeCode = IntEx::safeParse(*type).value_or(0);
    return r;
}
