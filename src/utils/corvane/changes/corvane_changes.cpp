/*
 * Collects the change values from poll answers and from the stored record, and writes the saved
 * kinds back. Both sources go through the notifiers' `setValue`, so a slow restore cannot lower a
 * value that a poll has already moved. Each accepted value comes back through `valueMoved`, which
 * marks a save as due and starts the updater. The updater waits for the restore to end before it
 * writes.
 */
#include "utils/corvane/changes/corvane_changes.h"

#include "database/database.h"
#include "framework/detached.h"
#include "utils/extensions/date_time_ex.h"

#include <cmath>

namespace {

// Returns a reference to the pointer itself, so that `instance` can set it and `existing` can look
// without creating the store.
CorvaneChanges *&made()
{
    static CorvaneChanges *changes = nullptr;
    return changes;
}

} // namespace

CorvaneChanges &CorvaneChanges::instance()
{
    if (!made())
        made() = new CorvaneChanges;
    return *made();
}

CorvaneChanges *CorvaneChanges::existing()
{
    return made();
}

CorvaneChanges::CorvaneChanges() : Updater(this), m_latest(DateTimeEx::zero())
{
    // Filled in table order, because `notifier` finds a kind by its index in that table.
    for (CorvaneChangeType type : enumTable<CorvaneChangeType>().all())
        m_notifiers.push_back(std::make_unique<CorvaneChangeNotifier>(type, *this));
    detached(restore(), QStringLiteral("Restoring the change values"));
}

CorvaneChangeNotifier &CorvaneChanges::notifier(CorvaneChangeType type)
{
    return *m_notifiers.at(enumTable<CorvaneChangeType>().index(type));
}

void CorvaneChanges::fromSite(const Json &answer, const QDateTime &time)
{
    if (!answer.is_object())
        return;
    for (auto it = answer.begin(); it != answer.end(); ++it) {
        if (!it.value().is_number())
            continue;
        const auto type = CorvaneChangeTypes::fromServerName(fromStd(it.key()));
        if (!type)
            continue;
        qint64 value = 0;
        if (it.value().is_number_integer()) {
            value = it.value().get<qint64>();
        } else {
            // A real beyond the integers counts nothing: turned into one it would be undefined.
            const double real = std::trunc(it.value().get<double>());
            // The upper bound is exclusive: 2^63 is one more than the largest qint64. Written as a
            // negated range so that NaN, which fails both comparisons, is skipped too. A value of
            // -3.7 has become -3 by now and passes.
            if (!(real >= -0x1p63 && real < 0x1p63))
                continue;
            value = static_cast<qint64>(real);
        }
        notifier(*type).setValue(value, time);
    }
}

Json CorvaneChanges::record(bool savedOnly) const
{
    Json json = Json::object();
    json["ts"] = m_latest.toMSecsSinceEpoch();
    for (const auto &notifier : m_notifiers) {
        if (savedOnly && !CorvaneChangeTypes::saved(notifier->type()))
            continue;
        json[toStd(CorvaneChangeTypes::storeName(notifier->type()))] = notifier->value().toJson();
    }
    return json;
}

Json CorvaneChanges::toJson() const
{
    return record(false);
}

Json CorvaneChanges::toSaveJson() const
{
    return record(true);
}

void CorvaneChanges::valueMoved(const QDateTime &time)
{
    // Values can arrive out of time order, as restored ones do after a poll; the latest time never
    // moves back for them.
    if (time > m_latest)
        m_latest = time;
    m_saveDue = true;
    update();
    Q_EMIT changed();
}

void CorvaneChanges::forget()
{
    ++m_forgotten;
    for (const auto &notifier : m_notifiers)
        notifier->clear();
    m_latest = DateTimeEx::zero();
    // An updater still waiting for the restore then finds nothing due and writes nothing.
    m_saveDue = false;
}

QCoro::Task<void> CorvaneChanges::updater()
{
    const auto alive = m_lifeline.guard();
    // Writing earlier could replace the stored record before `restore` has read it.
    co_await settled();
    while (alive && m_saveDue) {
        // Cleared before the write, so a value that moves during it sets the flag again and the
        // loop writes once more.
        m_saveDue = false;
        co_await Database::instance().setData(QString::fromLatin1(storeKey),
                                              DataValue(toSaveJson()));
    }
}

QCoro::Task<> CorvaneChanges::restore()
{
    const auto alive = m_lifeline.guard();
    // Compared after the read: a different count means `forget` ran meanwhile and the record may
    // belong to another user.
    const quint64 forgotten = m_forgotten;
    std::optional<Json> stored;
    try {
        stored = co_await Database::instance().getData<Json>(QString::fromLatin1(storeKey));
    } catch (const std::exception &error) {
        Log::error(QStringLiteral("Restoring the change values: ") +
                   QString::fromUtf8(error.what()));
    }
    if (!alive)
        co_return;
    if (forgotten == m_forgotten && stored && stored->is_object() && stored->contains("ts")) {
        const Json &ts = (*stored)["ts"];
        const qint64 recordMs = ts.is_number() ? ts.get<qint64>() : 0;
        for (auto it = stored->begin(); it != stored->end(); ++it) {
            if (it.key() == "ts" || !it.value().is_object())
                continue;
            const auto type = CorvaneChangeTypes::fromName(fromStd(it.key()));
            if (!type)
                continue;
            const Json &entry = it.value();
            const qint64 value = entry.contains("value") && entry["value"].is_number()
                                     ? entry["value"].get<qint64>()
                                     : 0;
            const qint64 memberMs =
                entry.contains("ts") && entry["ts"].is_number() ? entry["ts"].get<qint64>() : 0;
            // Takes the later of the entry's own time and the record's: an entry at 1000 in a
            // record at 5000 is restored with 5000. An entry without a value restores as 0.
            notifier(*type).setValue(value,
                                     QDateTime::fromMSecsSinceEpoch(std::max(memberMs, recordMs)));
        }
    }
    // Completed after a failed read or a dropped record as well, since otherwise the updater would
    // wait forever and nothing would be saved.
    m_settled.complete();
}
