/*
 * Implements a variant value that extends JSON with dates and durations, together with its
 * insertion-ordered map. Lists and maps sit behind shared pointers to const, so copying a value
 * shares its contents and nobody can change them through another copy. Building from JSON and
 * writing back to it both recurse through the nested values. Typed getters do not convert or throw
 * on a wrong type but return a default, so callers check the type first; conversion to JSON does
 * throw for what JSON cannot express.
 */
#include "database/data_value.h"

#include "framework/enum_table.h"
#include "utils/extensions/json_object_builder.h"

#include <cmath>
#include <stdexcept>

DataValue::DataValue(List v) : m_value(std::make_shared<const List>(std::move(v))) {}

DataValue::DataValue(Map v) : m_value(std::make_shared<const Map>(std::move(v))) {}

DataValue::DataValue(const Json &json)
{
    switch (json.type()) {
    case Json::value_t::boolean:
        m_value = json.get<bool>();
        break;
    case Json::value_t::number_integer:
        m_value = json.get<qint64>();
        break;
    // Non-negative integers parsed from text arrive as unsigned. Those up to 9223372036854775807
    // stay exact integers; one more no longer fits qint64 and becomes a double, which may round:
    // 18446744073709551615 turns into 18446744073709551616.
    case Json::value_t::number_unsigned: {
        const auto u = json.get<std::uint64_t>();
        if (u <= std::uint64_t(std::numeric_limits<qint64>::max()))
            m_value = qint64(u);
        else
            m_value = double(u);
        break;
    }
    case Json::value_t::number_float:
        m_value = json.get<double>();
        break;
    case Json::value_t::string:
        m_value = QString::fromStdString(json.get_ref<const std::string &>());
        break;
    case Json::value_t::array: {
        List list;
        list.reserve(json.size());
        for (const Json &item : json)
            list.emplace_back(item);
        m_value = std::make_shared<const List>(std::move(list));
        break;
    }
    case Json::value_t::object: {
        Map map;
        // A JSON object holds each key once, so the entries need no search for duplicates as
        // insert would make.
        for (auto it = json.begin(); it != json.end(); ++it)
            map.append(QString::fromStdString(it.key()), DataValue(it.value()));
        m_value = std::make_shared<const Map>(std::move(map));
        break;
    }
    // JSON null ends here and leaves the value in its default state.
    default:
        break;
    }
}

bool DataValue::toBool() const
{
    const auto *v = std::get_if<bool>(&m_value);
    return v && *v;
}

qint64 DataValue::toInt() const
{
    const auto *v = std::get_if<qint64>(&m_value);
    return v ? *v : 0;
}

double DataValue::toDouble() const
{
    if (const auto *d = std::get_if<double>(&m_value))
        return *d;
    // Integers widen to double, exact up to 2^53 in magnitude; a value that is no number gives 0.
    return double(toInt());
}

QString DataValue::toString() const
{
    const auto *v = std::get_if<QString>(&m_value);
    return v ? *v : QString();
}

QDateTime DataValue::toDateTime() const
{
    const auto *v = std::get_if<QDateTime>(&m_value);
    return v ? *v : QDateTime();
}

DataValue::Duration DataValue::toDuration() const
{
    const auto *v = std::get_if<Duration>(&m_value);
    return v ? *v : Duration::zero();
}

const DataValue::List &DataValue::toList() const
{
    // Static so that the returned reference stays valid after a mismatch; otherwise it points into
    // the shared list and lasts only while some value still holds that list.
    static const List empty;
    const auto *v = std::get_if<std::shared_ptr<const List>>(&m_value);
    return v ? **v : empty;
}

const DataValue::Map &DataValue::toMap() const
{
    static const Map empty;
    const auto *v = std::get_if<std::shared_ptr<const Map>>(&m_value);
    return v ? **v : empty;
}

// Compares scalars by value but lists and maps by identity: two lists built separately from equal
// items are not the same, while a copy is the same as its source.
bool DataValue::isSameAs(const DataValue &other) const
{
    if (isNumber() && other.isNumber()) {
        // Two integers are compared as integers because doubles would merge neighbours such as
        // 9007199254740992 and 9007199254740993. Mixed kinds compare as doubles, so 1 is the same
        // as 1.0, and NaN differs even from itself.
        if (isInt() && other.isInt())
            return toInt() == other.toInt();
        return toDouble() == other.toDouble();
    }
    if (type() != other.type())
        return false;
    switch (type()) {
    case Type::null:
        return true;
    case Type::boolean:
        return toBool() == other.toBool();
    case Type::text:
        return toString() == other.toString();
    case Type::dateTime:
        // QDateTime equality looks at the instant alone, so 12:00 UTC would equal 14:00 at +02:00;
        // the time spec tells them apart.
        return toDateTime() == other.toDateTime() &&
               toDateTime().timeSpec() == other.toDateTime().timeSpec();
    case Type::duration:
        return toDuration() == other.toDuration();
    case Type::list:
        return std::get<std::shared_ptr<const List>>(m_value) ==
               std::get<std::shared_ptr<const List>>(other.m_value);
    case Type::map:
        return std::get<std::shared_ptr<const Map>>(m_value) ==
               std::get<std::shared_ptr<const Map>>(other.m_value);
    default:
        return false;
    }
}

Json DataValue::toJson() const
{
    switch (type()) {
    case Type::null:
        return nullptr;
    case Type::boolean:
        return toBool();
    case Type::integer:
        return toInt();
    case Type::real:
        // The JSON library would silently write NaN and infinities as null, so they are refused
        // here.
        if (!std::isfinite(toDouble()))
            throw std::invalid_argument("Converting object to an encodable object failed: " +
                                        describe().toStdString());
        return toDouble();
    case Type::text:
        return toString().toStdString();
    case Type::list: {
        Json array = Json::array();
        // An item that cannot be converted throws out of the whole call; no partial array is
        // returned.
        for (const DataValue &item : toList())
            array.push_back(item.toJson());
        return array;
    }
    case Type::map: {
        JsonObjectBuilder object;
        for (const auto &[key, value] : toMap())
            object.add(key.toStdString()) = value.toJson();
        return object.take();
    }
    case Type::dateTime:
    case Type::duration:
        break;
    }
    throw std::invalid_argument("Converting object to an encodable object failed: Instance of '" +
                                typeName(type()).toStdString() + "'");
}

QString DataValue::describe() const
{
    switch (type()) {
    case Type::null:
        return QStringLiteral("null");
    case Type::text:
        return toString();
    case Type::real:
        // Non-finite numbers must return before the toJson call below, which refuses them and
        // calls describe for its message; otherwise the two would call each other without end.
        if (std::isnan(toDouble()))
            return QStringLiteral("NaN");
        if (std::isinf(toDouble()))
            return toDouble() > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
        break;
    case Type::dateTime:
        return toDateTime().toString(Qt::ISODateWithMs);
    case Type::duration:
        return QStringLiteral("%1µs").arg(toDuration().count());
    default:
        break;
    }
    try {
        return QString::fromStdString(toJson().dump());
    } catch (const std::exception &) {
        // Reached for example by a list holding a date, which is described just as "List".
        return typeName(type());
    }
}

QString DataValue::typeName(Type type)
{
    // The type names that conversion failures print, as the stored JSON's readers name them.
    using T = DataValue::Type;
    static const EnumTable<T, const char *> table("DataValue.Type",
                                                  {
                                                      {T::null, "null", "Null"},
                                                      {T::boolean, "boolean", "bool"},
                                                      {T::integer, "integer", "int"},
                                                      {T::real, "real", "double"},
                                                      {T::text, "text", "String"},
                                                      {T::dateTime, "dateTime", "DateTime"},
                                                      {T::duration, "duration", "Duration"},
                                                      {T::list, "list", "List"},
                                                      {T::map, "map", "Map"},
                                                  });
    return QString::fromLatin1(table.info(type));
}

DataValue::Map::Map(std::initializer_list<Entry> entries)
{
    // Going through insert makes a repeated key keep its first place and take its last value: a=1,
    // b=2, a=3 gives a=3, b=2.
    for (const Entry &e : entries)
        insert(e.first, e.second);
}

// Scans the entries in order. The pointer refers into the map's own storage, so do not keep it
// across an insert or remove.
const DataValue *DataValue::Map::find(const QString &key) const
{
    for (const Entry &e : m_entries) {
        if (e.first == key)
            return &e.second;
    }
    return nullptr;
}

// A missing key and a stored null look alike here; use find to tell them apart.
DataValue DataValue::Map::value(const QString &key) const
{
    const DataValue *v = find(key);
    return v ? *v : DataValue();
}

void DataValue::Map::insert(const QString &key, DataValue value)
{
    for (Entry &e : m_entries) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    m_entries.emplace_back(key, std::move(value));
}

void DataValue::Map::remove(const QString &key)
{
    // The remaining entries keep their order, and an unknown key changes nothing.
    std::erase_if(m_entries, [&](const Entry &e) { return e.first == key; });
}
