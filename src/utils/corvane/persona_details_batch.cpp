#include "utils/corvane/persona_details_batch.h"

#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/item.h"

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
    m_timer.start(delay);
    auto &entry = m_toGet[id];
    if (!entry) {
        entry = std::make_shared<Completer<std::optional<Json>>>();
        m_order.append(id);
    }
    return entry->future();
}

void PersonaDetailsBatch::reset()
{
    m_timer.stop();
    const Pending toGet = std::exchange(m_toGet, {});
    m_order.clear();
    for (const auto &completer : toGet)
        completer->complete(std::nullopt);
}

void PersonaDetailsBatch::doScheduled()
{
    m_timer.stop();
    runBatch(std::exchange(m_order, {}), std::exchange(m_toGet, {}), QDateTime::currentDateTime());
}

Json PersonaDetailsBatch::recordFrom(const Json &entry, const QDateTime &batchTime)
{
    const auto value = [&entry](const char *key) {
        const auto found = entry.find(key);
        return found == entry.end() ? Json() : *found;
    };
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
    record["ts"] = batchTime.toMSecsSinceEpoch();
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

QCoro::Task<> PersonaDetailsBatch::runBatch(QStringList order, Pending toGet, QDateTime batchTime)
{
    Json answer;
    try {
        Json ids = Json::array();
        for (const auto &id : order)
            ids.push_back(toStd(id));
        Corvane *client = Corvane::existing();
        if (!client)
            throw std::runtime_error("No service client");
        Json args = Json::object();
        args["personaid"] = std::move(ids);
        answer = co_await client->send(QStringLiteral("persona.details"), std::move(args));
    } catch (...) {
        // A failed request counts as an empty answer: everyone waiting gets none below.
        answer = Json();
    }
    if (answer.is_array()) {
        for (const auto &entry : answer) {
            if (!entry.is_object())
                continue;
            const Json record = recordFrom(entry, batchTime);
            const auto waiting = toGet.take(fromStd(record["personaid"].get<std::string>()));
            if (waiting)
                waiting->complete(record);
        }
    }
    for (const auto &completer : toGet)
        completer->complete(std::nullopt);
}
