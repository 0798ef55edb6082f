/*
 * Keeps the registry of items, grouped by type and then by identifier, and gives items their
 * database record, change signal and identifier clean-up. The registry holds shared pointers, so a
 * registered item lives at least until its group is cleared or its entry replaced. Lookups match
 * the identifier text exactly, while `fixId` reduces prefixed and numeric forms to such a text.
 */
#include "utils/corvane/item.h"

#include "database/database.h"
#include "utils/corvane/corvane_transport.h"

#include <QMetaMethod>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// The objects by type, each type's by identifier. The groups are the one registry: a second
// one by "<type>-<id>" would hold a key text and a hash entry more for each of the tens of
// thousands of people a large team brings.
struct Registries
{
    QHash<QString, Item::Registry> groups;
};

Registries &registries()
{
    static Registries r;
    return r;
}

} // namespace

Item::Item(QString type, QString id, QObject *parent)
    : QObject(parent), m_type(std::move(type)), m_id(std::move(id))
{}

Item::~Item() = default;

void Item::registerItem(const QSharedPointer<Item> &item)
{
    // The first item of a type creates its group; a later item with the same type and identifier
    // takes the earlier one's place.
    registries().groups[item->type()].insert(item->id(), item);
}

Item::Registry Item::all()
{
    Registry all;
    for (const Registry &group : registries().groups) {
        // Keyed by `key()` and not by identifier, since items of two types may share an
        // identifier.
        for (auto it = group.cbegin(); it != group.cend(); ++it)
            all.insert(it.value()->key(), it.value());
    }
    return all;
}

const QHash<QString, Item::Registry> &Item::groups()
{
    return registries().groups;
}

Item::Registry Item::group(const QString &type)
{
    return registries().groups.value(type);
}

QSharedPointer<Item> Item::lookup(const QString &type, const QString &id)
{
    const auto &groups = registries().groups;
    const auto group = groups.constFind(type);
    return group == groups.cend() ? QSharedPointer<Item>() : group->value(id);
}

std::optional<QDateTime> Item::ts() const
{
    if (!m_tsMsecs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*m_tsMsecs);
}

void Item::setTs(const std::optional<QDateTime> &ts)
{
    // Only the instant is kept: `ts` gives it back in local time, whatever time zone was set.
    m_tsMsecs = ts ? std::optional(ts->toMSecsSinceEpoch()) : std::nullopt;
}

void Item::reserve(const QString &type, qsizetype count)
{
    auto &group = registries().groups[type];
    // `QHash::reserve` takes the total size, so 200 more items in a group of 300 need 500.
    group.reserve(group.size() + count);
}

void Item::clear()
{
    for (auto &group : registries().groups)
        group.clear();
    // Sent after the groups are emptied, so that directly connected receivers no longer find the
    // old items.
    Q_EMIT registrySignals().clearAllDays();
    Q_EMIT registrySignals().clearAllEvents();
    Q_EMIT registrySignals().clearAllChats();
}

void Item::clearGroup(const QString &type)
{
    auto &groups = registries().groups;
    const auto found = groups.find(type);
    if (found != groups.end())
        found->clear();
}

ItemRegistrySignals &Item::registrySignals()
{
    // Lives for the whole run, like the registry.
    static auto *signals = new ItemRegistrySignals;
    return *signals;
}

Json Item::intId() const
{
    const QString text = id();
    bool ok = false;
    // "42" becomes the number 42; text with other characters, or a number beyond 64 bits, stays a
    // string.
    const qint64 number = text.toLongLong(&ok, 10);
    return ok ? Json(number) : Json(toStd(text));
}

QString Item::rawDataString() const
{
    return fromStd(rawData().dump());
}

QCoro::Task<qint64> Item::saveToDatabase()
{
    // Copied before the wait, so the row gets the item as it was at the call, even if it changes
    // meanwhile.
    const QString itemType = type();
    const QString itemId = id();
    const QString data = rawDataString();
    co_return co_await Database::instance().saveItem(itemType, itemId, data);
}

QCoro::Task<std::optional<Json>> Item::loadFromDatabase()
{
    const QString itemType = type();
    const QString itemId = id();
    const std::optional<DataValue::Map> stored =
        co_await Database::instance().loadItem(itemType, itemId);
    if (!stored)
        co_return std::nullopt;
    Json record = Json::object();
    for (const auto &[key, value] : *stored) {
        // The row's time is the one date in a record: it is handed on as milliseconds.
        record[toStd(key)] =
            value.isDateTime() ? Json(value.toDateTime().toMSecsSinceEpoch()) : value.toJson();
    }
    co_return record;
}

void Item::notifyListeners()
{
    Q_EMIT changed();
}

bool Item::hasListeners() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&Item::changed));
}

void Item::dispose()
{
    // Listeners are cut off first, because the throw below always ends the call.
    disconnect();
    throw std::logic_error((id() + QStringLiteral(" called dispose!")).toStdString());
}

QString Item::fixId(const QString &value)
{
    // Most identifiers start with a digit: nothing to remove.
    if (!value.isEmpty() && value[0] >= u'0' && value[0] <= u'9')
        return value;
    // Drops everything before the first digit: "event-12-3" becomes "12-3", and a text without
    // digits becomes empty.
    static const QRegularExpression rxfixId(QStringLiteral("^[^0-9]+-?"));
    QString text = value;
    return text.remove(rxfixId);
}

QString Item::fixId(const Json &value)
{
    if (value.is_string())
        return fixId(fromStd(value.get<std::string>()));
    if (value.is_number_unsigned())
        return QString::number(value.get<quint64>());
    // A `Json` made from a signed C++ integer does not count as unsigned even when positive, so it
    // is handled here.
    if (value.is_number_integer() && value.get<qint64>() >= 0)
        return QString::number(value.get<qint64>());
    return fixId(CorvaneTransport::plainText(value));
}

std::optional<QString> Item::fixIdWithNull(const Json &value)
{
    // Null, false, "0" and zero mean no identifier; zero needs its own test because a JSON number
    // never equals false.
    if (value.is_null() || value == false || value == "0" ||
        (value.is_number() && value.get<double>() == 0))
        return std::nullopt;
    return fixId(value);
}
