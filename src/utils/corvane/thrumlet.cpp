/*
 * Gathers commands for a short delay, posts them as one batch and hands each caller its own part
 * of the answer. A call queues its command and waits on its completer; the batch timer starts a
 * loop that sends the queue turn by turn and stops once it finds the queue empty. The answer or
 * the turn timer ends a turn, and the turn number tells a late finisher that it no longer counts.
 * A batch lives in its coroutine's locals, so its commands can be settled even after the object is
 * gone.
 */
#include "utils/corvane/thrumlet.h"

#include "framework/completer.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "framework/off_thread.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/corvane_session_state.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/corvane/thrumlet_codec.h"
#include "utils/extensions/duration_ex.h"
#include "utils/extensions/string_colors.h"
#include "utils/service_config.h"
#include "utils/settings/settings.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QElapsedTimer>
#include <QNetworkRequest>

using namespace std::chrono;

namespace {

void failWith(const CorvaneCommandData &command, const QString &message, Json detail = nullptr)
{
    // The exception travels as a pointer, so it surfaces where the caller awaits its future and
    // not in the loop that settles the batch.
    command.completer->fail(
        std::make_exception_ptr(CorvaneGatewayException(message, std::move(detail))));
}

void failAll(const std::vector<CorvaneCommandData> &batch, const QString &message)
{
    for (const auto &command : batch)
        failWith(command, message);
}

} // namespace

Thrumlet::Thrumlet(CorvaneTransport &transport, Timing timing, QObject *parent)
    : QObject(parent), m_transport(transport), m_timing(timing)
{
    // Starting a running QTimer restarts it, which is how thrumlet() pulls a pending batch
    // forward. The precise type matters because the default delay is only 10 ms.
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_batchTimer, &QTimer::timeout, this, &Thrumlet::sendDue);
    m_turnTimer.setSingleShot(true);
    // The turn number is read when the timer fires. nextTurn() restarts the timer for each batch
    // and turnDone() stops it, so a timeout concerns the turn then current.
    connect(&m_turnTimer, &QTimer::timeout, this, [this] { turnDone(m_turn); });
}

Thrumlet::~Thrumlet()
{
    // A sendBatch() still suspended must see its guard ended, or it would call turnDone() on a
    // destroyed object. Its commands have already left m_queue and are settled by that coroutine;
    // only the unsent ones are failed here.
    m_lifeline.end();
    failAll(m_queue, QStringLiteral("The service client was closed before the command was sent"));
}

QUrl Thrumlet::gatewayAddress()
{
    // The base may or may not end in a slash; stripping it first leaves exactly one before the
    // file name.
    return QUrl(ServiceConfig::baseUrl().toString(QUrl::StripTrailingSlash) +
                QStringLiteral("/thrumlet.fcgi"));
}

QCoro::Task<Json> Thrumlet::thrumlet(QString command, CorvaneArgs args, milliseconds delay,
                                     std::shared_ptr<const JsonKeptMembers> keep)
{
    // This mode bypasses the queue and both timers, so `delay` has no effect and the token check
    // below is not reached.
    if (m_transport.settings().noThrumlet()) {
        Json data = co_await m_transport.send(command, std::move(args), std::move(keep));
        if (data.is_object())
            co_return data;
        co_return Json{{"success", std::move(data)}};
    }

    const auto now = steady_clock::now();
    const auto token = m_transport.session().token();
    if (!token)
        throw CorvaneGatewayException(QStringLiteral("Must have a valid token to proceed"));

    CorvaneCommandData data{m_transport.getCommandInfo(command), args.text(), *token,
                            std::make_shared<Completer<std::shared_ptr<Json>>>(), std::move(keep)};
    // Copied before `data` is moved into the queue, since the moved-from struct no longer holds
    // the completer this call waits on.
    const auto completer = data.completer;
    m_queue.push_back(std::move(data));

    // Only an earlier due time restarts the timer. With a command due at 10 ms, one queued at 4 ms
    // with a delay of 3 is due at 7 and moves the batch there; with a delay of 10 it would be due
    // at 14, so the timer stays and the command leaves with the others at 10.
    const auto due = now + std::max(delay, milliseconds::zero());
    if (!m_dueAt || due < *m_dueAt) {
        const auto wait = duration_cast<milliseconds>(due - steady_clock::now());
        m_batchTimer.start(std::max(wait, milliseconds::zero()));
        m_dueAt = due;
    }
    // No member is read after this wait, so the call can still end properly when the destructor
    // fails its command.
    const std::shared_ptr<Json> answer = co_await completer->future();
    co_return std::move(*answer);
}

void Thrumlet::sendDue()
{
    // Clearing the due time lets the next command arm the timer again. If the loop is already
    // running, nothing more is needed: the end of the current turn picks up the queue.
    m_dueAt.reset();
    if (!m_loopRunning) {
        m_loopRunning = true;
        nextTurn();
    }
}

void Thrumlet::nextTurn()
{
    // A turn can take commands whose batch timer is still pending. When that timer fires later, it
    // may find the queue empty, and the loop it started ends right here.
    if (m_queue.empty()) {
        m_loopRunning = false;
        return;
    }
    const quint64 turn = ++m_turn;
    // The timer must start before sendBatch(), which runs at once up to its first wait and may
    // already call turnDone(). Started afterwards, the timer would keep running for a turn that is
    // over and could cut a later one short.
    m_turnTimer.start(m_timing.batchWait);
    detached(sendBatch(std::exchange(m_queue, {}), turn),
             QStringLiteral("Sending a gateway batch"));
}

void Thrumlet::turnDone(quint64 turn)
{
    // Whichever comes first, the answer or the second, moves the loop on; the other is ignored.
    if (turn != m_turn || !m_loopRunning)
        return;
    m_turnTimer.stop();
    // Retires the number of the finished turn. If turn 1 times out, the number becomes 2 here and
    // 3 in nextTurn() when commands wait, so the late turnDone(1) from the first batch matches
    // nothing.
    ++m_turn;
    nextTurn();
}

QCoro::Task<> Thrumlet::sendBatch(std::vector<CorvaneCommandData> queued, quint64 turn)
{
    const auto alive = m_lifeline.guard();
    const QDateTime startTime = QDateTime::currentDateTime();
    QElapsedTimer clock;
    clock.start();
    const bool logging =
        m_transport.settings().logSiteCalls() || m_transport.settings().logSiteResults();

    // Commands of an ended or another session do not go out with this one's token.
    const auto token = m_transport.session().token();
    std::vector<CorvaneCommandData> batch;
    // Without a session every queued command fails here. A batch that is not empty therefore
    // implies that `token` holds a value, which the request body below relies on.
    for (auto &command : queued) {
        if (token && command.token == *token)
            batch.push_back(std::move(command));
        else
            failWith(command, QStringLiteral("The session changed before the command was sent"));
    }
    // There is no answer to wait for, so the turn ends at once and does not hold up newer commands
    // until the turn timer fires.
    if (batch.empty()) {
        turnDone(turn);
        co_return;
    }

    try {
        std::vector<ThrumletCodec::Command> commands;
        commands.reserve(batch.size());
        for (const auto &command : batch)
            commands.push_back({command.info.key, command.args});
        QNetworkRequest request(gatewayAddress());
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("text/plain; charset=utf-8"));
        // Past this wait only locals and the batch are touched: the gateway may be gone.
        const HttpAnswer reply =
            co_await m_transport.httpPost(request, ThrumletCodec::body(*token, commands));

        const int status = reply.status;
        const QByteArray &bytes = reply.body;
        Json logMap = Json::object();
        if (logging) {
            logMap["thrumlet"] = true;
            logMap["took"] = toStd(DurationEx::shortText(
                duration_cast<microseconds>(nanoseconds(clock.nsecsElapsed())), {.precise = true}));
            logMap["statusCode"] = status;
        }

        if (status != 200) {
            failAll(batch, QStringLiteral("statucCode returned %1").arg(status));
            if (logging) {
                const QString text = QString::fromUtf8(bytes);
                CorvaneTransport::writeLogRow(
                    QStringLiteral("corvane_send"), logMap,
                    Json{{"body", toStd(CorvaneTransport::loggedExcerpt(text))},
                         {"length", text.size()}},
                    startTime, text.size());
            }
        } else {
            const qsizetype count = qsizetype(batch.size());
            std::vector<std::shared_ptr<const JsonKeptMembers>> keeps;
            keeps.reserve(batch.size());
            for (const auto &command : batch)
                keeps.push_back(command.keep);
            // A large answer is read on a worker thread; only locals are touched after the wait.
            // What stays for this thread is bounded whatever the answer holds: each command's
            // answer is moved to its caller, and the log keeps a short summary of a long one.
            const auto read = [bytes, count, keeps, logging] {
                // The log row's value is the length of the answer's text.
                return std::pair(ThrumletCodec::readAnswer(bytes, count, keeps),
                                 logging ? CorvaneTransport::lengthOfUtf8(std::string_view(
                                               bytes.constData(), std::size_t(bytes.size())))
                                         : qsizetype(0));
            };
            // If the answer is not XML, readAnswer() throws before it returns any reply. No
            // command has been settled by then, so the catch below can fail the whole batch.
            auto [replies, length] = bytes.size() <= CorvaneTransport::offThreadAnswerChars
                                         ? read()
                                         : co_await offThread(read);
            Json answered = Json::array();
            Json failed = Json::array();
            // Tracks which positions were answered. With three commands and replies for 0, 2 and
            // 0, the third reply is skipped without being logged, and position 1 stays false and
            // fails in the loop further down.
            std::vector<bool> done(batch.size(), false);
            // Commands the service refused because it ended the session: they fail once the
            // client has signed out, as a single command does.
            std::vector<std::pair<size_t, Json>> rejected;
            for (auto &r : replies) {
                const auto &command = batch[size_t(r.position)];
                // A position answered twice keeps its first answer.
                if (done[size_t(r.position)])
                    continue;
                done[size_t(r.position)] = true;
                // The entry must be built before the switch, which moves the answer or the error
                // detail out of the reply.
                if (logging) {
                    Json entry = ThrumletCodec::logEntry(command.info.key, command.args, r);
                    (r.kind == ThrumletCodec::Reply::Kind::answer ? answered : failed)
                        .push_back(std::move(entry));
                }
                switch (r.kind) {
                case ThrumletCodec::Reply::Kind::answer:
                    if (r.parseFailure)
                        CorvaneTransport::writeParseErrorRow(r.answerExcerpt, r.answerLength,
                                                             *r.parseFailure);
                    command.completer->complete(std::make_shared<Json>(std::move(r.answer)));
                    break;
                case ThrumletCodec::Reply::Kind::error:
                    if (CorvaneTransport::requiresLogin(r.error))
                        rejected.emplace_back(size_t(r.position), std::move(r.detail));
                    else if (r.detailDecoded)
                        failWith(command, QStringLiteral("Returned error ") + r.error,
                                 std::move(r.detail));
                    else
                        failWith(command,
                                 QStringLiteral("Returned error %1 & could not decode error")
                                     .arg(r.error),
                                 std::move(r.detail));
                    break;
                case ThrumletCodec::Reply::Kind::noData:
                    failWith(command, QStringLiteral("No Data return for command"));
                    break;
                }
            }
            for (size_t i = 0; i < batch.size(); ++i) {
                if (!done[i])
                    failWith(batch[i], QStringLiteral("The gateway's answer left the command out"));
            }
            if (logging) {
                logMap["commands"] = std::move(answered);
                logMap["error"] = std::move(failed);
                CorvaneTransport::writeLogRow(QStringLiteral("corvane_send"), logMap, nullptr,
                                              startTime, length);
            }
            if (!rejected.empty()) {
                // The transport outlives the gateway; past this wait only locals are touched.
                if (alive)
                    co_await m_transport.endRejectedSession(token);
                // These positions are already marked done, so the loop for left-out commands
                // passed them over and this is where they get settled. That happens without a
                // sign-out when the gateway is gone.
                for (auto &[position, detail] : rejected)
                    failWith(batch[position], QStringLiteral("Returned error Requires-login"),
                             std::move(detail));
            }
        }
    } catch (const std::exception &e) {
        Log::note(StringColors::redBold(QStringLiteral("THRUMLET ERROR!!! - Safety Catch!")));
        Log::error(e);
        const QString what = QString::fromUtf8(e.what());
        if (const auto *network = dynamic_cast<const CorvaneNetworkException *>(&e)) {
            // Stays a network failure for the callers, who tell the person that the service
            // could not be reached rather than that it refused.
            const CorvaneNetworkException failure(
                QStringLiteral("The gateway could not be reached: %1").arg(what),
                network->reason());
            for (const auto &command : batch)
                command.completer->fail(std::make_exception_ptr(failure));
        } else {
            const bool notXml = dynamic_cast<const ThrumletCodec::NotXml *>(&e) != nullptr;
            failAll(batch, notXml ? QStringLiteral("The gateway's answer is not XML: %1").arg(what)
                                  : QStringLiteral("The gateway failed: %1").arg(what));
        }
    }
    // Reached after success, a bad status and a caught exception alike. If the turn timer has
    // already moved the loop on, the number is outdated and the call changes nothing.
    if (alive)
        turnDone(turn);
}
