#pragma once

#include "utils/corvane/persona_record.h"
#include "utils/extensions/json.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// Reads the JSON object of a client-database person line straight into a `PersonaRecord`, the
// way the loader takes the parsed object once it has set "ts" to the time of the batch,
// "version" to 1 and "cdb" to true; no JSON value of the record is built. Fifty thousand people
// come at once, and the parsed objects were only read and thrown away.
//
// Answers none for a line it leaves to the full reading: text that is not JSON, nests deeper
// than outside JSON may, has no plain "personaid" or a value of the wrong kind. The loader then
// parses the line as before, which gives the same record or the same error.
class ClientDbPersonReader
{
public:
    struct Person
    {
        Json id; // "personaid": text or number
        // The record without its texts until `takeTexts`.
        PersonaRecord record;
        // The record's texts as read (UTF-8), one after the other; a length of -1 is no text.
        // They become the record's QStrings on the thread that keeps the person: made on the
        // reading thread, the texts each person keeps would stay scattered over that thread's
        // heap arena and hold its pages resident after everything else read there is freed.
        std::string texts;
        std::array<qint32, 5> textLengths{-1, -1, -1, -1, -1};

        // Moves the texts into the record: nickname, full name, last name, avatar address and
        // extension.
        PersonaRecord &takeTexts();
        // A copy of the record with its texts, the person's own left as they are: for work
        // on the reading thread whose texts do not stay.
        PersonaRecord withTexts() const;
    };

    static std::optional<Person> read(std::string_view object, qint64 batchTime);
};
