// Records read back from the local stores, which a damaged or edited file can make anything:
// log rows and kept items (read through the stored-JSON nesting limit), their conversion, the
// log row dialog's text of them, and the person records and links taken from them.

#include "../support/fuzz_stored_form.h"
#include "../support/fuzz_target.h"

#include "database/log_row.h"
#include "utils/corvane/answer_error.h"
#include "utils/corvane/link_id.h"
#include "utils/corvane/persona.h"
#include "utils/extensions/json_reader.h"
#include "utils/extensions/map_ex.h"
#include "widgets/dialogs/log_row_dialog.h"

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

    // The dialog's bounded text is the whole text while nothing in it is long.
    LogRow row;
    row.data = record;
    const Json shown = logRowDialogJson(row);
    const QString text = logRowDialogText(shown);
    const QString whole = MapEx::encoded(shown);
    if (size < std::size_t(logRowDialogValueChars) &&
        whole.toUtf8().size() <= logRowDialogTextChars && text != whole)
        throw std::logic_error("the row dialog's text of a short row is not the row");
    // The last value written may pass the bound: at most its cut text, each character escaped.
    if (text.size() > logRowDialogTextChars + 7 * logRowDialogValueChars)
        throw std::logic_error("the row dialog's text is not bounded");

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
