/*
 * Builds scripted gateway answers as plain values and joins them into the XML reply of a batch.
 * Each factory sets up one kind of answer, with json and success ending in raw and error in
 * errorRaw. delayed and held return altered copies, so they can be chained onto any factory's
 * result. groupXml writes out only the kind and its texts; delayMs and holdsBatch concern when a
 * reply goes out and leave no trace in the document.
 */
#include "gateway_answer.h"

#include <pugixml.hpp>

#include <sstream>

GatewayAnswer GatewayAnswer::json(const Json &value)
{
    return raw(QByteArray::fromStdString(value.dump()));
}

GatewayAnswer GatewayAnswer::success(const Json &value)
{
    return json(Json{{"success", value}});
}

GatewayAnswer GatewayAnswer::raw(const QByteArray &cdata)
{
    GatewayAnswer answer;
    answer.kind = Kind::Data;
    answer.cdata = cdata;
    return answer;
}

GatewayAnswer GatewayAnswer::error(const QString &name, const Json &errordata)
{
    return errorRaw(name, QByteArray::fromStdString(errordata.dump()));
}

// With nullopt the attribute is left out; an empty array still writes it, as errordata="".
GatewayAnswer GatewayAnswer::errorRaw(const QString &name, std::optional<QByteArray> errordata)
{
    GatewayAnswer answer;
    answer.kind = Kind::Error;
    answer.errorName = name;
    answer.errordata = std::move(errordata);
    return answer;
}

GatewayAnswer GatewayAnswer::noData()
{
    return GatewayAnswer{};
}

GatewayAnswer GatewayAnswer::omit()
{
    GatewayAnswer answer;
    answer.kind = Kind::Omit;
    return answer;
}

GatewayAnswer GatewayAnswer::delayed(int ms) const
{
    GatewayAnswer answer = *this;
    answer.delayMs = ms;
    return answer;
}

GatewayAnswer GatewayAnswer::held() const
{
    GatewayAnswer answer = *this;
    answer.holdsBatch = true;
    return answer;
}

QByteArray GatewayAnswer::groupXml(const QList<std::pair<int, GatewayAnswer>> &answers)
{
    pugi::xml_document document;
    pugi::xml_node group = document.append_child("group");
    for (const auto &[position, answer] : answers) {
        // Skipped before the element is created, so the other answers keep their ids: with
        // position 0 omitted, position 1 is still written as id="1".
        if (answer.kind == Kind::Omit)
            continue;
        pugi::xml_node cmd = group.append_child("cmd");
        cmd.append_attribute("id") = position;
        switch (answer.kind) {
        case Kind::Data:
            cmd.append_child(pugi::node_cdata).set_value(answer.cdata.constData());
            break;
        case Kind::Error:
            cmd.append_attribute("error") = answer.errorName.toUtf8().constData();
            if (answer.errordata)
                cmd.append_attribute("errordata") = answer.errordata->constData();
            break;
        case Kind::NoData:
        case Kind::Omit:
            break;
        }
    }
    std::ostringstream out;
    // format_raw adds no indentation or line breaks; the XML declaration is still written ahead of
    // the group.
    document.save(out, "", pugi::format_raw);
    return QByteArray::fromStdString(out.str());
}
