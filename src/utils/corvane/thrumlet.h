#pragma once

// The command gateway: commands queued within a short delay go out together as one POST of
// "<base>/thrumlet.fcgi" (format in thrumlet_codec.h), and each caller gets its own answer.
//
// `thrumlet(command, args, delay)` completes with the command's decoded answer (most commands
// carry their value under "success") or fails with a `CorvaneGatewayException` (text and detail
// value). Rules the callers can rely on:
// - without a session it fails at once; nothing is queued;
// - the batch goes out when the earliest queued command is due (a command with a shorter delay
//   pulls a pending batch forward); while a batch is on its way, new commands go with the next
//   one, which follows as soon as the answer is in, or after one second at the latest;
// - after each batch every command of it has completed or failed: nothing waits for ever;
// - a command queued under one token never goes out under another: it fails instead;
// - in the developer's one-at-a-time mode each command goes through `CorvaneTransport::send`,
//   and its "data" is answered in the gateway's shape (a map as it is, any other value v as
//   {"success": v}).

#include "framework/lifeline.h"
#include "utils/corvane/corvane_args.h"
#include "utils/corvane/corvane_command_info.h"
#include "utils/extensions/json.h"
#include "utils/extensions/json_kept_text.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class CorvaneTransport;
template <typename T> class Completer;

// One queued command.
struct CorvaneCommandData
{
    CorvaneCommandInfo info;
    QString args;
    QString token; // the session it was queued under
    // The answer travels to its caller in one piece that is moved, never copied: an answer
    // may hold hundreds of thousands of values, and a copy of it is work of the
    // user-interface thread.
    std::shared_ptr<Completer<std::shared_ptr<Json>>> completer;
    // The members of its answer kept as text; none: every value read.
    std::shared_ptr<const JsonKeptMembers> keep;
};

// The gateway's waits; tests shorten them.
struct ThrumletTiming
{
    // The longest the loop waits for one batch before it sends the next.
    std::chrono::milliseconds batchWait{1000};
};

class Thrumlet : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDelay{10};
    using Timing = ThrumletTiming;

    // `transport` must outlive the gateway (it sends through the transport's client and session).
    explicit Thrumlet(CorvaneTransport &transport, Timing timing = {}, QObject *parent = nullptr);
    ~Thrumlet() override;

    // `keep`: the members of the answer kept as text (`readJsonKeeping`), from the answer's
    // value; none reads every value.
    QCoro::Task<Json> thrumlet(QString command, CorvaneArgs args = {},
                               std::chrono::milliseconds delay = defaultDelay,
                               std::shared_ptr<const JsonKeptMembers> keep = {});

    // The base address followed by "/thrumlet.fcgi".
    static QUrl gatewayAddress();

    // For tests and the toolbox: how many commands wait for the next batch, whether a batch
    // timer is pending, whether batches are being sent.
    qsizetype queued() const { return qsizetype(m_queue.size()); }
    bool isWaiting() const { return m_dueAt.has_value(); }
    bool isSending() const { return m_loopRunning; }

private:
    void sendDue();
    void nextTurn();
    void turnDone(quint64 turn);
    QCoro::Task<> sendBatch(std::vector<CorvaneCommandData> batch, quint64 turn);

    CorvaneTransport &m_transport;
    Timing m_timing;
    std::vector<CorvaneCommandData> m_queue;
    QTimer m_batchTimer;
    std::optional<std::chrono::steady_clock::time_point> m_dueAt;
    bool m_loopRunning = false;
    quint64 m_turn = 0;
    QTimer m_turnTimer;
    Lifeline m_lifeline;
};
