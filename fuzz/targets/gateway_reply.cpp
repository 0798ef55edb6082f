// The gateway's XML answer: every reply element, its decoded answer or error detail, and the
// batch log row built from them.

#include "../support/fuzz_stored_form.h"
#include "../support/fuzz_target.h"

#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/thrumlet_codec.h"

CORVANE_FUZZ_TARGET(gateway_reply)
{
    std::vector<ThrumletCodec::Reply> replies;
    try {
        replies = ThrumletCodec::readAnswer(fuzzBytes(data, size), 8);
    } catch (const ThrumletCodec::NotXml &) {
        return 0;
    }
    Json answered = Json::array();
    Json failed = Json::array();
    for (const auto &reply : replies) {
        FUZZ_CHECK(reply.position >= 0 && reply.position < 8);
        Json entry = ThrumletCodec::logEntry(QStringLiteral("fuzz.command"), QString(), reply);
        switch (reply.kind) {
        case ThrumletCodec::Reply::Kind::answer:
            FUZZ_CHECK(reply.answer.is_object());
            answered.push_back(std::move(entry));
            break;
        case ThrumletCodec::Reply::Kind::error:
            failed.push_back(std::move(entry));
            // What a caller may do with the failure's detail.
            reply.detail.dump();
            CorvaneTransport::plainText(reply.detail);
            CorvaneTransport::plainText(reply.detail, CorvaneTransport::loggedAnswerChars);
            break;
        case ThrumletCodec::Reply::Kind::noData:
            failed.push_back(std::move(entry));
            break;
        }
    }
    const Json row{{"thrumlet", true}, {"commands", answered}, {"error", failed}};
    row.dump();
    fuzzCheckStoredForm(row);
    return 0;
}
