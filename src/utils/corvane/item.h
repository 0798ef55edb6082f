#pragma once

// `Item`: the base of every object that mirrors a server object (people, projects, calendar
// events, days). Each has a type name and an identifier and is registered when made, under its
// id in its type's group (`Item::all()` gathers them under "<type>-<id>"), so each server object
// exists once. The registries hold shared pointers: `Item::clear()` (sign-in and sign-out)
// only drops the registry's references, and a screen that still holds an object keeps using
// it while the next request for that identifier makes a new one.
//
// Kinds make their objects only through `Item::create<T>(...)` (usually inside a factory of
// their own that looks in `Item::group(type)` first).
//
// `fixId`/`fixIdWithNull` normalise identifiers from the server (p-12 and 12 name the same
// object).

#include "utils/corvane/item_registry_signals.h"
#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <optional>

class Item : public QObject
{
    Q_OBJECT
public:
    using Registry = QHash<QString, QSharedPointer<Item>>;

    ~Item() override;

    const QString &type() const { return m_type; }
    // The identifier; a day answers its day id instead.
    virtual QString id() const { return m_id; }
    QString key() const { return m_type + QLatin1Char('-') + id(); }

    // When the data held was taken from the server or the store (kinds that use it set it), as
    // a local time. Kept as milliseconds since the epoch: a local QDateTime costs a time-zone
    // lookup each time one is made, and the client database sets it for thousands of people
    // at once.
    std::optional<QDateTime> ts() const;
    const std::optional<qint64> &tsMsecs() const { return m_tsMsecs; }
    void setTs(const std::optional<QDateTime> &ts);
    void setTsMsecs(std::optional<qint64> msecs) { m_tsMsecs = msecs; }

    // The integer the identifier reads as, otherwise the identifier as text.
    Json intId() const;

    // The object's own record (for the kinds that are stored) and its JSON text.
    virtual Json rawData() const { return Json::object(); }
    QString rawDataString() const;
    virtual Json toJson() const { return Json::object(); }

    // Stores the record in `db_items`; answers the row number. A database failure fails it.
    QCoro::Task<qint64> saveToDatabase();
    // The stored record of this object, or none: "rowId", "update_time" (milliseconds since
    // the epoch) and the members of the stored data. A database failure fails it.
    QCoro::Task<std::optional<Json>> loadFromDatabase();

    // Tells the listeners that the object changed; kinds with more notifiers extend it.
    virtual void notifyListeners();
    // Whether anything listens to `changed` (a view that shows the object, say).
    bool hasListeners() const;

    // Cached objects are never disposed: this releases the listeners and throws, so that a view
    // that wrongly owns a shared object shows up at once.
    [[noreturn]] void dispose();

    // Makes an object of kind T and registers it, replacing any earlier object of its key.
    template <typename T, typename... Args> static QSharedPointer<T> create(Args &&...args)
    {
        QSharedPointer<T> item(new T(std::forward<Args>(args)...), &QObject::deleteLater);
        registerItem(item);
        return item;
    }

    // The object registered under a type and identifier, as kind T (null when none).
    template <typename T = Item>
    static QSharedPointer<T> find(const QString &type, const QString &id)
    {
        return qSharedPointerDynamicCast<T>(lookup(type, id));
    }

    // Every object under "<type>-<id>", gathered from the groups (a copy: tests and tools).
    static Registry all();
    static const QHash<QString, Registry> &groups();
    static Registry group(const QString &type);

    // Makes room for this many more objects of a type (a batch about to be read).
    static void reserve(const QString &type, qsizetype count);

    // Empties the registry and every group (the groups stay), then asks the days and the
    // calendar events to drop theirs (`registrySignals()`).
    static void clear();
    // Drops the objects of one type from the registries.
    static void clearGroup(const QString &type);
    static ItemRegistrySignals &registrySignals();

    // The text form of a value with a leading run of non-digits and one dash after it removed:
    // p-12 and 12 give 12, abc-7-8 gives 7-8, a text without digits the empty text.
    static QString fixId(const Json &value);
    static QString fixId(const QString &value);
    // None for 0, "0", false and none; otherwise fixId.
    static std::optional<QString> fixIdWithNull(const Json &value);

Q_SIGNALS:
    void changed();

protected:
    Item(QString type, QString id, QObject *parent = nullptr);

private:
    static void registerItem(const QSharedPointer<Item> &item);
    // The object under a type and identifier, read in place (no copy of the type's group).
    static QSharedPointer<Item> lookup(const QString &type, const QString &id);

    QString m_type;
    QString m_id;
    std::optional<qint64> m_tsMsecs;
};
