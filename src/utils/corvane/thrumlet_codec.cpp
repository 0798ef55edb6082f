/*
 * Turns a batch of commands into the request text and the XML answer back into replies, without
 * any I/O or shared state. The link between the two is the position: body() numbers the commands
 * by their index, and readAnswer() accepts only ids within that range, so a caller can index its
 * batch with them. A reply keeps an excerpt and the length of its text next to the decoded value,
 * from which logEntry() builds a log entry of limited size.
 */
#include "utils/corvane/thrumlet_codec.h"

#include "utils/corvane/answer_reader.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/extensions/json_reader.h"
#include "utils/extensions/string_extension.h"
#include "utils/rebol_tools.h"

#include <pugixml.hpp>

#include <sstream>

namespace ThrumletCodec {

QByteArray body(const QString &token, const std::vector<Command> &commands)
{
    QString text = QStringLiteral("[\"TH\" 3 \"PageUID\" dummy \"token\" ") +
                   RebolTools::toRebol(Json(toStd(token))) + QLatin1Char(']');
    // The position is the index in `commands`, so their order must match the batch that the
    // replies are later matched against. Two commands a and b with arguments 1 and 2 give the
    // lines ["a" 0 [1]] and ["b" 1 [2]].
    qsizetype position = 0;
    for (const auto &command : commands) {
        text += QLatin1String("\n[") + RebolTools::toRebol(Json(toStd(command.name))) +
                QLatin1Char(' ') + QString::number(position++) + QLatin1String(" [") +
                command.args + QLatin1String("]]");
    }
    return text.toUtf8();
}

namespace {

qsizetype positionOf(const pugi::xml_node &cmd, qsizetype count)
{
    const auto id = cmd.attribute("id");
    if (!id)
        return -1;
    bool ok = false;
    // With a count of 3, "2" is accepted, while "3", "-1" and "abc" all give -1, which
    // readAnswer() takes as a sign to skip the element.
    const qsizetype position = QString::fromUtf8(id.value()).toLongLong(&ok);
    return ok && position >= 0 && position < count ? position : -1;
}

QString nodeText(const pugi::xml_node &node)
{
    // An empty element has no first child, and its text is then the word null. A child that is
    // itself an element is written out as its markup.
    if (!node)
        return QStringLiteral("null");
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        return QString::fromUtf8(node.value());
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return fromStd(out.str());
}

} // namespace

std::vector<Reply> readAnswer(const QByteArray &xml, qsizetype count,
                              const std::vector<std::shared_ptr<const JsonKeptMembers>> &keeps)
{
    pugi::xml_document doc;
    const auto parsed = doc.load_buffer(xml.constData(), size_t(xml.size()));
    if (!parsed)
        throw NotXml(parsed.description());

    std::vector<Reply> replies;
    // A well-formed document with another root matches nothing and yields an empty list, not an
    // exception.
    for (const auto &selected : doc.select_nodes("/group/cmd")) {
        const pugi::xml_node cmd = selected.node();
        Reply reply;
        reply.position = positionOf(cmd, count);
        if (reply.position < 0)
            continue;
        // The error attribute is checked first, so an element that has both an error and CDATA
        // counts as an error.
        if (const auto error = cmd.attribute("error")) {
            reply.kind = Reply::Kind::error;
            reply.error = QString::fromUtf8(error.value());
            const auto data = cmd.attribute("errordata");
            // A missing attribute reads as an empty object and so counts as decoded. Text that is
            // not JSON leaves the decoder's message in `detail`, and `detailDecoded` tells the two
            // cases apart.
            reply.errorDataText = data ? QString::fromUtf8(data.value()) : QStringLiteral("{}");
            try {
                reply.detail = readJson(reply.errorDataText.toStdString());
            } catch (const JsonReadError &e) {
                reply.detailDecoded = false;
                reply.detail = e.what();
            }
        } else if (const auto first = cmd.first_child(); first.type() == pugi::node_cdata) {
            const JsonKeptMembers *keep = size_t(reply.position) < keeps.size()
                                              ? keeps[size_t(reply.position)].get()
                                              : nullptr;
            // The view points into `doc`, so it must not outlive this function.
            const std::string_view utf8(first.value());
            AnswerReader::Reading reading;
            if (utf8.find("\\x") == std::string_view::npos) {
                // No escape to turn into its character: read as it stands, no copy made of
                // a text that may be megabytes.
                reading = AnswerReader::read(utf8, keep);
                reply.answerExcerpt = CorvaneTransport::loggedExcerptOfUtf8(utf8);
                reply.answerLength = CorvaneTransport::lengthOfUtf8(utf8);
            } else {
                // JSON knows no \x escape, so the escapes have to be replaced before the text is
                // read. Excerpt and length are then taken from the replaced text.
                const QString text = StringExtension::fixHex(QString::fromUtf8(first.value()));
                reading = AnswerReader::read(text, keep);
                reply.answerExcerpt = CorvaneTransport::loggedExcerpt(text);
                reply.answerLength = text.size();
            }
            reply.answer = std::move(reading.answer);
            // An unreadable answer keeps the kind `answer`; this field is what marks the failure
            // for the caller.
            reply.parseFailure = std::move(reading.failure);
        } else {
            reply.kind = Reply::Kind::noData;
            reply.errorDataText = nodeText(first);
        }
        replies.push_back(std::move(reply));
    }
    return replies;
}

namespace {

// Puts `value`, read from a text of `length` characters starting with `excerpt`, under `key`;
// for a long text its start and its length instead. Nothing of a long value is copied.
void putLogged(Json &entry, const char *key, const Json *value, const QString &excerpt,
               qsizetype length)
{
    // A text exactly at the limit is still logged in full.
    if (length > CorvaneTransport::loggedAnswerChars) {
        entry[key] = toStd(excerpt);
        entry["length"] = length;
    } else {
        // Values kept as text are written out as the JSON they are.
        entry[key] = value ? JsonKeptText::read(*value) : Json(toStd(excerpt));
    }
}

} // namespace

Json logEntry(const QString &command, const QString &args, const Reply &reply)
{
    Json entry{{"command", toStd(command)}, {"args", toStd(args)}};
    switch (reply.kind) {
    case Reply::Kind::answer:
        putLogged(entry, "ans", &reply.answer, reply.answerExcerpt, reply.answerLength);
        break;
    case Reply::Kind::error:
        entry["error"] = toStd(reply.error);
        // A null value makes putLogged() fall back to the attribute's text, because `detail` then
        // holds only the decoder's message.
        putLogged(entry, "errorData", reply.detailDecoded ? &reply.detail : nullptr,
                  CorvaneTransport::loggedExcerpt(reply.errorDataText), reply.errorDataText.size());
        if (!reply.detailDecoded)
            entry["extra"] = "Invalid return Json";
        break;
    case Reply::Kind::noData:
        entry["error"] = nullptr;
        putLogged(entry, "errorData", nullptr, CorvaneTransport::loggedExcerpt(reply.errorDataText),
                  reply.errorDataText.size());
        break;
    }
    return entry;
}

} // namespace ThrumletCodec
