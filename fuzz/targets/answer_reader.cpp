// The lenient reading of command answers (and each of its repairs), then everything a read
// answer goes through afterwards: the failure text, the log row's conversion and the JSON
// writer.

#include "../support/fuzz_stored_form.h"
#include "../support/fuzz_target.h"

#include "utils/corvane/answer_reader.h"
#include "utils/corvane/corvane_transport.h"

CORVANE_FUZZ_TARGET(answer_reader)
{
    const QString text = fuzzText(data, size);
    AnswerReader::repairEscapesAndScriptDates(text);
    AnswerReader::repairBareKeysAndActors(text);

    const AnswerReader::Reading reading = AnswerReader::read(text);
    const Json &answer = reading.answer;
    FUZZ_CHECK(answer.is_object());
    if (reading.failure) {
        FUZZ_CHECK(answer == Json({{"returncode", "parse_error"}}));
        Json{{"err", *reading.failure}}.dump(); // the "parse_error" row
    }

    CorvaneTransport::plainText(answer);
    const std::string written = answer.dump();
    // As a log row: the answer under "body", converted and read back.
    Json row = Json::object();
    row["body"] = answer;
    fuzzCheckStoredForm(row);
    return 0;
}
