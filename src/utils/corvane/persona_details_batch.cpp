/*
 * Turns single requests for people into one command and hands each caller its own record from the
 * shared answer. Scheduling lists the identifier and ties the caller's future to the completer in
 * m_next; when the timer fires, the list and the completer move into a coroutine, whose result
 * wakes the waiting lookups. Members therefore describe just the batch being collected, while one
 * on its way owns its own data.
 */
#include "utils/corvane/persona_details_batch.h"

#include "framework/detached.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/item.h"
#include "utils/corvane/people_commands.h"

PersonaDetailsBatch &PersonaDetailsBatch::instance()
{
    // Lives for the whole run, like the registry of people it feeds.
    static auto *batch = new PersonaDetailsBatch;
    return *batch;
}

PersonaDetailsBatch::PersonaDetailsBatch()
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PersonaDetailsBatch::doScheduled);
}

QFuture<std::optional<Json>> PersonaDetailsBatch::schedule(const QString &id)
{
    // Restarts a running timer, even for an identifier already waiting: with the default 500 ms,
    // requests at 0, 400 and 800 ms go out together at 1300 ms.
    m_timer.start(m_delay);
    return m_requests.join(id, [this, id] {
        m_order.append(id);
        if (!m_next)
            m_next = std::make_shared<Completer<Records>>();
        return recordOf(m_next->future(), id);
    });
}

void PersonaDetailsBatch::reset()
{
    m_timer.stop();
    m_order.clear();
    m_requests.forgetAll();
    // The completer leaves m_next before it is completed, so a request made in response starts a
    // new batch. The empty answer makes each recordOf return none.
    if (const auto batch = std::exchange(m_next, nullptr))
        batch->complete({});
}

void PersonaDetailsBatch::doScheduled()
{
    m_timer.stop();
    // Requests from here on wait for the next batch.
    m_requests.forgetAll();
    const auto batch = std::exchange(m_next, nullptr);
    if (!batch)
        return;
    detached(runBatch(std::exchange(m_order, {}), batch, QDateTime::currentDateTime()),
             QStringLiteral("Reading person details"));
}

QCoro::Task<std::optional<Json>> PersonaDetailsBatch::recordOf(QFuture<Records> batch, QString id)
{
    const Records records = co_await batch;
    const auto found = records.constFind(id);
    if (found == records.constEnd())
        co_return std::nullopt;
    co_return *found;
}

Json PersonaDetailsBatch::recordFrom(const Json &entry, const QDateTime &batchTime)
{
    const auto value = [&entry](const char *key) { return jsonMemberOrNull(entry, key); };
    // The picture address is made of three parts; a missing one is written as its text form.
    const auto part = [&value](const char *key) {
        const Json v = value(key);
        return v.is_string() ? fromStd(v.get<std::string>()) : CorvaneTransport::plainText(v);
    };
    const auto address = [](const Json &v) -> Json {
        return v.is_string()
                   ? Json(toStd(CorvaneTransport::uriString(fromStd(v.get<std::string>()))))
                   : Json();
    };
    Json record = Json::object();
    record["version"] = 1;
    // One time, taken as the batch goes out, serves all its records; Persona weighs it against the
    // data it holds.
    record["ts"] = batchTime.toMSecsSinceEpoch();
    // This normalised text becomes the key in Records, so schedule needs identifiers in the same
    // form for recordOf to find them.
    record["personaid"] = toStd(Item::fixId(value("personaid")));
    record["nickname"] = value("nickname");
    record["surl"] = address(value("imageurl"));
    record["url"] =
        address(Json(toStd(part("image-httppath") + part("image-checksum") + part("image-ext"))));
    record["w"] = value("image-width");
    record["h"] = value("image-height");
    record["laston"] = value("laston");
    return record;
}

// The arguments are taken by value because the coroutine outlives doScheduled, which has already
// emptied the members.
QCoro::Task<> PersonaDetailsBatch::runBatch(QStringList order,
                                            std::shared_ptr<Completer<Records>> batch,
                                            QDateTime batchTime)
{
    QList<Json> entries;
    try {
        entries = co_await PeopleCommands::details(std::move(order));
    } catch (...) {
        // A failed request counts as an empty answer: everyone waiting gets none.
    }
    Records records;
    for (const Json &entry : std::as_const(entries)) {
        const Json record = recordFrom(entry, batchTime);
        const QString id = fromStd(record["personaid"].get<std::string>());
        // A person answered twice keeps the first record.
        if (!records.contains(id))
            records.insert(id, record);
    }
    // Reached after a failed request too; if A and B were asked for and only A was answered, B's
    // callers get none.
    batch->complete(std::move(records));
}
