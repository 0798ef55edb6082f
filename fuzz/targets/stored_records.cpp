// Records read back from the local stores, which a damaged or edited file can make anything:
// log rows and kept items (read through the stored-JSON nesting limit), their conversion, and
// the person records and links taken from them.

#include "../support/fuzz_stored_form.h"
#include "../support/fuzz_target.h"

#include "utils/corvane/answer_error.h"
#include "utils/corvane/link_id.h"
#include "utils/corvane/persona.h"
#include "utils/extensions/json_reader.h"

#include <stdexcept>

CORVANE_FUZZ_TARGET(stored_records)
{
    Json record;
    try {
        record = readJson(std::string_view(reinterpret_cast<const char *>(data), size),
                          storedJsonMaxDepth);
    } catch (const JsonReadError &) {
        return 0;
    }
    record.dump();
    fuzzCheckStoredForm(record);

    try {
        LinkId::fromMap(record);
    } catch (const AnswerError &) {
    }

    // One person takes in every record: a bad one is refused whole.
    static const QSharedPointer<Persona> person = Persona::shared(Json("fuzz"));
    try {
        person->loadData(record, true);
    } catch (const AnswerError &) {
    }
    person->rawData().dump();
    return 0;
}
