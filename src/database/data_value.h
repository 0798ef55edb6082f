#pragma once

#include "utils/extensions/json.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

// A dynamic value as the key-value store and the diagnostic log keep it: JSON's kinds plus
// date-times and durations, which tagged JSON brings back as themselves.
//
// Lists and maps are immutable once wrapped and shared between copies: two values are "the
// same object" (`isSameAs`) when they wrap the very same list or map, which is how the store
// decides that a write would change nothing. Build a `Map` or `List`, then wrap it.
class DataValue
{
public:
    using Duration = std::chrono::microseconds;
    class Map;
    using List = std::vector<DataValue>;
    enum class Type { null, boolean, integer, real, text, dateTime, duration, list, map };

    DataValue() = default;
    DataValue(std::nullptr_t) {}
    DataValue(bool v) : m_value(v) {}
    DataValue(int v) : m_value(qint64(v)) {}
    DataValue(qint64 v) : m_value(v) {}
    DataValue(double v) : m_value(v) {}
    DataValue(const QString &v) : m_value(v) {}
    DataValue(const char *v) : m_value(QString::fromUtf8(v)) {}
    DataValue(const QDateTime &v) : m_value(v) {}
    DataValue(Duration v) : m_value(v) {}
    DataValue(List v);
    DataValue(Map v);
    // Plain JSON: objects become maps, arrays lists; integers beyond 64 bits become reals.
    DataValue(const Json &json);

    Type type() const { return Type(m_value.index()); }
    bool isNull() const { return type() == Type::null; }
    bool isBool() const { return type() == Type::boolean; }
    bool isInt() const { return type() == Type::integer; }
    bool isDouble() const { return type() == Type::real; }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isString() const { return type() == Type::text; }
    bool isDateTime() const { return type() == Type::dateTime; }
    bool isDuration() const { return type() == Type::duration; }
    bool isList() const { return type() == Type::list; }
    bool isMap() const { return type() == Type::map; }

    // Each answers the held value, or an empty one of its kind for another type.
    bool toBool() const;
    qint64 toInt() const;
    double toDouble() const; // integers too
    QString toString() const;
    QDateTime toDateTime() const;
    Duration toDuration() const;
    const List &toList() const;
    const Map &toMap() const;

    // Texts, numbers, booleans, date-times and durations by value; lists and maps only when
    // both wrap the very same object.
    bool isSameAs(const DataValue &other) const;

    // Plain JSON of the value; throws std::invalid_argument for what JSON cannot hold
    // (date-times, durations, numbers that are not finite).
    Json toJson() const;

    // The value as text, for messages ("err" of an error map): texts as they are, other
    // values as their JSON form.
    QString describe() const;

    // The name of the type, as messages show it.
    static QString typeName(Type type);

private:
    std::variant<std::monostate, bool, qint64, double, QString, QDateTime, Duration,
                 std::shared_ptr<const List>, std::shared_ptr<const Map>>
        m_value;
};

// A map that keeps its keys in insertion order; setting an existing key keeps its place.
class DataValue::Map
{
public:
    using Entry = std::pair<QString, DataValue>;

    Map() = default;
    Map(std::initializer_list<Entry> entries);

    bool contains(const QString &key) const { return find(key) != nullptr; }
    const DataValue *find(const QString &key) const;
    DataValue value(const QString &key) const;
    void insert(const QString &key, DataValue value);
    // For a key known to be new (the members of one JSON object have distinct names): no walk
    // through the keys before it, which for a map of thousands cost the square of their number.
    void append(QString key, DataValue value)
    {
        m_entries.emplace_back(std::move(key), std::move(value));
    }
    void remove(const QString &key);
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};
