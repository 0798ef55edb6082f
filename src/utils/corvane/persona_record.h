#pragma once

#include "utils/corvane/persona_avatar.h"
#include "utils/extensions/json.h"

#include <QString>

#include <optional>

// What a person record says, read and checked as a whole (texts are texts, numbers numbers)
// before any of it is applied to a `Persona`. Made from a parsed record (`fromJson`) or read
// straight from a client-database line (`ClientDbPersonReader`), without the record's JSON.
struct PersonaRecord
{
    std::optional<QString> nickname;
    std::optional<QString> fullname;
    std::optional<QString> lastname;
    // "avatar", else "url", else "surl", and "ext".
    PersonaAvatar::Source avatar;
    bool cdb = false;
    // Numbers, or null when absent.
    Json w;
    Json h;
    // "laston" when it is a number, in milliseconds since the epoch.
    std::optional<qint64> lastOnMsecs;
    // "type", 0 when absent.
    qint64 typeCode = 0;
    // "ts": when the record was taken, in milliseconds since the epoch (now when absent).
    qint64 time = 0;
    // "version" is 1: only such records are taken unless forced.
    bool versionOne = false;

    // Throws AnswerError for a record that is not a map or has a value of the wrong kind ("Persona
    // record: unexpected value of \"w\""), checked in a fixed order of keys.
    static PersonaRecord fromJson(const Json &record);

    // The keys whose values must be texts (or null), in the order they are checked.
    static constexpr const char *textKeys[] = {"nickname", "fullname", "lastname", "avatar",
                                               "url",      "surl",     "ext"};
    [[noreturn]] static void refuse(std::string_view key);
};
