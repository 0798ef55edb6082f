/*
 * Holds the parts of the codecs that are not inline: error messages, strict JSON equality,
 * date-times and style maps. The read functions take a parsed Json value, the pull functions take
 * text from a JsonPull, and both report a wrong kind through throwWrongKind. The write functions
 * turn the stored value back into Json.
 */
#include "figma/src/models/field_codecs.h"

namespace figma::codec {

QString jsonKindName(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return QStringLiteral("null");
    case Json::value_t::boolean:
        return QStringLiteral("a boolean");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return QStringLiteral("an integer");
    case Json::value_t::number_float:
        return QStringLiteral("a real number");
    case Json::value_t::string:
        return QStringLiteral("text");
    case Json::value_t::array:
        return QStringLiteral("an array");
    case Json::value_t::object:
        return QStringLiteral("an object");
    default:
        return QStringLiteral("a value");
    }
}

void throwWrongKind(const char *key, const Json &found, const char *expected)
{
    throw ReadError(ReadError::Kind::type,
                    QStringLiteral("\"%1\" holds %2 where %3 is expected")
                        .arg(QLatin1String(key), jsonKindName(found), QLatin1String(expected)));
}

bool sameJson(const Json &a, const Json &b)
{
    // is_number_integer is true for signed and unsigned values alike, so the two kinds are settled
    // here; the type check below would call them different. 1 against 1.0 has one integer and
    // fails.
    const bool aInteger = a.is_number_integer();
    const bool bInteger = b.is_number_integer();
    if (aInteger || bInteger) {
        if (!aInteger || !bInteger)
            return false;
        // Json's own == compares a signed and an unsigned integer by value.
        return a == b;
    }
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Json::value_t::array:
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameJson);
    case Json::value_t::object: {
        if (a.size() != b.size())
            return false;
        // With equal counts it is enough to look up the members of a in b.
        for (const auto &[name, value] : a.get_ref<const Json::object_t &>()) {
            const auto other = b.find(name);
            if (other == b.end() || !sameJson(value, *other))
                return false;
        }
        return true;
    }
    default:
        return a == b;
    }
}

QDateTime DateTime::read(const Json &value, const char *key)
{
    if (!value.is_string())
        throwWrongKind(key, value, "an ISO-8601 date-time text");
    const QString text = QString::fromStdString(value.get_ref<const std::string &>());
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    // fromString reports bad text by an invalid result, not by throwing.
    if (!time.isValid()) {
        throw ReadError(ReadError::Kind::format,
                        QStringLiteral("\"%1\" holds \"%2\", which is not an ISO-8601 date-time")
                            .arg(QLatin1String(key), text));
    }
    // 12:00+02:00 becomes 10:00 UTC. DateTime::same also compares the time spec, so without this
    // the same moment sent with an offset and in UTC would differ. A text without a zone stays
    // local time.
    if (time.timeSpec() == Qt::OffsetFromUTC)
        time = time.toUTC();
    return time;
}

Json DateTime::write(const QDateTime &value)
{
    return value.toString(Qt::ISODateWithMs).toStdString();
}

void throwWrongKindAt(JsonPull &json, const char *key, const char *expected)
{
    throwWrongKind(key, json.readValue(), expected);
}

OrderedMap<StyleTypeKey, QString> StyleMap::pull(JsonPull &json, const char *key)
{
    if (json.peek() != JsonPull::Kind::object)
        throwWrongKindAt(json, key, "an object");
    OrderedMap<StyleTypeKey, QString> map;
    MemberFailures<qsizetype> failures;
    json.beginObject();
    for (std::string_view name; json.nextMember(name);) {
        // The name is copied and decoded before the value is read, since reading a text reuses the
        // reader's buffer. This happens outside attempt, so a failure to decode the name is thrown
        // at once.
        const qsizetype at = map.placeOf(decodeWireName<StyleTypeKey>(std::string(name)));
        failures.attempt(json, at, [&] { map.valueAt(at) = Text::pull(json, key); });
    }
    // Has to come before the return, or a map with failed values would be handed back.
    failures.throwFirst();
    return map;
}

OrderedMap<StyleTypeKey, QString> StyleMap::read(const Json &value, const char *key)
{
    if (!value.is_object())
        throwWrongKind(key, value, "an object");
    OrderedMap<StyleTypeKey, QString> map;
    for (const auto &[name, style] : value.get_ref<const Json::object_t &>()) {
        const StyleTypeKey styleKey = decodeWireName<StyleTypeKey>(name);
        map.insertOrAssign(styleKey, Text::read(style, key));
    }
    return map;
}

Json StyleMap::write(const OrderedMap<StyleTypeKey, QString> &map)
{
    Json object = Json::object();
    auto &members = object.get_ref<Json::object_t &>();
    // Appended with no search for an equal name, which relies on the map holding each key once.
    for (const auto &[styleKey, style] : map)
        members.emplace_back(enumTable<StyleTypeKey>().info(styleKey).wire, style.toStdString());
    return object;
}

} // namespace figma::codec
