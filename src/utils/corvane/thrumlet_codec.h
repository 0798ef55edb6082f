#pragma once

#include "utils/extensions/json.h"
#include "utils/extensions/json_kept_text.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The wire format of the command gateway, without any I/O (the gateway and its benchmark
// share it).
//
// Request body, lines joined by "\n":
//   ["TH" 3 "PageUID" dummy "token" "<token>"]
//   ["<command>" <position> [<argument text>]]      one line per command, positions from 0
// The token and the command names are written as quoted block-notation text (caret escapes),
// so no value can end its string early.
//
// Answer: <group><cmd id="<position>" [error="<name>" errordata="<json>"]><![CDATA[<json>]]>
// </cmd>...</group>, the JSON possibly holding "\xHH" escapes. Every text taken from it is
// valid UTF-8 (invalid bytes replaced), and all JSON in it is read with the nesting limit of
// `readJson`.
namespace ThrumletCodec {

struct Command
{
    QString name;
    QString args; // block notation, placed between the brackets as it is
};

QByteArray body(const QString &token, const std::vector<Command> &commands);

struct Reply
{
    enum class Kind {
        answer, // `answer` holds the decoded answer
        error,  // the server named an error: `error`, `detail` (decoded or the decoding error)
        noData, // neither an error nor a CDATA answer; `errorDataText` is the first child's text
    };
    Kind kind = Kind::answer;
    qsizetype position = -1;
    // The answer as read leniently (AnswerReader); for an unreadable one {"returncode":
    // "parse_error"} with the text and the reader's message kept for the "parse_error" row.
    Json answer;
    // What the log keeps of the answer's text (after the "\xHH" escapes): its start and its
    // length in characters (`CorvaneTransport::loggedExcerpt`).
    QString answerExcerpt;
    qsizetype answerLength = 0;
    std::optional<std::string> parseFailure;
    QString error;
    Json detail;
    bool detailDecoded = true;
    QString errorDataText;
};

// An answer that is not XML.
class NotXml : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The replies of "/group/cmd" in document order, each with the position its "id" names;
// elements whose "id" is missing or not a position in [0, count) are left out. The answer at
// a position keeps as text the members `keeps` names at that position (none, or a position
// past its end: every value read). Throws NotXml.
std::vector<Reply>
readAnswer(const QByteArray &xml, qsizetype count,
           const std::vector<std::shared_ptr<const JsonKeptMembers>> &keeps = {});

// The entry of the batch log row for the reply to `command`, sent with `args`:
//   answer   {"command", "args", "ans": the decoded answer}
//   error    {"command", "args", "error": the name, "errorData": the decoded detail, or the
//            attribute's text with "extra": "Invalid return Json" when it was not JSON}
//   noData   {"command", "args", "error": null, "errorData": the first child's text}
// A value whose text is longer than `CorvaneTransport::loggedAnswerChars` is kept as the start
// of its text with its "length" beside it, so the entry is small whatever the service sent.
Json logEntry(const QString &command, const QString &args, const Reply &reply);

} // namespace ThrumletCodec
