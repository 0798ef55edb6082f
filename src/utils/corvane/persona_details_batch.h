#pragma once

#include "framework/completer.h"
#include "framework/shared_run.h"
#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

// Collects the people asked for within half a second (the delay) of each other and reads them
// with one "persona.details" command. Every new request moves the batch back by the delay;
// everyone who asks for the same identifier before the batch goes out shares one answer.
// Requests made while a batch is on its way wait for the next one.
class PersonaDetailsBatch : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDelay{500};

    static PersonaDetailsBatch &instance();

    // Tests shorten the delay; `reset` does not restore it.
    std::chrono::milliseconds delay() const { return m_delay; }
    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }

    // The person record read for the identifier, or none when the server had nothing (or the
    // request failed). Never fails.
    QFuture<std::optional<Json>> schedule(const QString &id);

    // Ends the waiting of the present session: every pending request is answered with none
    // and the timer stops. Sign-out calls it, so no batch goes out for a session that ended.
    void reset();

    // Identifiers waiting for the next batch, in the order they were first asked.
    const QStringList &pending() const { return m_order; }

private:
    // The answer of one batch: each record under its person's identifier.
    using Records = QHash<QString, Json>;

    PersonaDetailsBatch();
    void doScheduled();
    static QCoro::Task<> runBatch(QStringList order, std::shared_ptr<Completer<Records>> batch,
                                  QDateTime batchTime);
    static QCoro::Task<std::optional<Json>> recordOf(QFuture<Records> batch, QString id);
    static Json recordFrom(const Json &entry, const QDateTime &batchTime);

    std::chrono::milliseconds m_delay = defaultDelay;
    QTimer m_timer;
    QStringList m_order;
    // The batch being collected; made by its first request.
    std::shared_ptr<Completer<Records>> m_next;
    // The requests of the batch being collected, one per identifier.
    KeyedSharedRun<QString, std::optional<Json>> m_requests;
};
