// What a large download costs the user-interface thread: an answer of 50 MB, served by the
// service double on a thread of its own over the loopback (its writing is not the client's
// work), read by `HttpCall::get`, the one way every answer is read. The figure is the longest
// stretch in which the event loop did not turn, from the call until the caller has the answer
// (support/loop_stretch.h); the target is a frame, 16 ms. On a loaded machine a stretch also
// holds time the thread waited for a processor: "busy_max_ms" is the longest processor time
// it spent in one stretch. "worst_end_ms" is when the longest stretch ended, from the call;
// "total_ms" the whole call; "drop_ms" the caller's own freeing of the answer it got, after the
// measured stretch; "load" the machine's load at the end.
//
//   build-release/bench/bench_http_download
//
// With the stated length (length:1) and without it, in chunks (length:0).

#include "framework/http_call.h"
#include "support/fake_service.h"

#include "support/bench_clock.h"
#include "support/loop_stretch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QThread>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

constexpr qint64 downloadBytes = 50LL * 1000 * 1000;

// The service double on a thread of its own, answering "/download" with the stated length and
// "/chunked" without.
struct DownloadStand
{
    QThread serverThread;
    QObject serverContext;
    FakeService *service = nullptr;
    QUrl stated;
    QUrl chunked;

    static DownloadStand &get()
    {
        static DownloadStand *stand = nullptr;
        if (!stand) {
            stand = new DownloadStand;
            // Ended while the application still stands, the server's thread included.
            qAddPostRoutine([] { delete stand; });
        }
        return *stand;
    }

    DownloadStand()
    {
        serverContext.moveToThread(&serverThread);
        serverThread.start();
        QMetaObject::invokeMethod(
            &serverContext,
            [this] {
                service = new FakeService();
                QByteArray body(qsizetype(downloadBytes), 'd');
                for (qsizetype i = 0; i < body.size(); i += 4096)
                    body[i] = char('a' + (i / 4096) % 26);
                const FakeReply reply = FakeReply::text(body, 200, "application/octet-stream");
                service->answerPath(QStringLiteral("/download"), reply);
                service->answerPath(QStringLiteral("/chunked"), reply.chunkedBody());
                stated = service->url(QStringLiteral("/download"));
                chunked = service->url(QStringLiteral("/chunked"));
            },
            Qt::BlockingQueuedConnection);
    }

    ~DownloadStand()
    {
        QMetaObject::invokeMethod(
            &serverContext, [this] { delete service; }, Qt::BlockingQueuedConnection);
        serverThread.quit();
        serverThread.wait();
    }
};

struct DownloadPass
{
    double stretchMs = 0;
    double busyMs = 0;
    double endMs = 0;
    double totalMs = 0;
    double dropMs = 0;
    qint64 bytes = 0;
    std::optional<QString> failure;
};

// Waits for the call as its caller would and keeps what it answers.
QCoro::Task<> keepAnswer(QCoro::Task<HttpAnswer> call, std::optional<HttpAnswer> *kept,
                         DownloadPass *pass, QEventLoop *loop)
{
    try {
        *kept = co_await std::move(call);
    } catch (const std::exception &e) {
        pass->failure = QString::fromUtf8(e.what());
    }
    loop->quit();
}

DownloadPass downloadPass(QNetworkAccessManager &network, const QUrl &url)
{
    DownloadPass pass;
    HttpCallOptions options;
    options.maxAnswerBytes = 2 * downloadBytes;
    QEventLoop loop;
    LoopStretch probe;
    QElapsedTimer clock;
    clock.start();
    probe.start();
    std::optional<HttpAnswer> kept;
    auto task =
        keepAnswer(HttpCall::get(network, QNetworkRequest(url), options), &kept, &pass, &loop);
    loop.exec();
    probe.stop();
    pass.totalMs = msSince(clock);
    pass.bytes = kept ? kept->body.size() : 0;
    clock.restart();
    kept.reset();
    pass.dropMs = msSince(clock);
    pass.stretchMs = probe.longestMs();
    pass.busyMs = probe.longestBusyMs();
    pass.endMs = probe.longestEndMs();
    return pass;
}

void BM_Download(benchmark::State &state)
{
    DownloadStand &stand = DownloadStand::get();
    const QUrl url = state.range(0) ? stand.stated : stand.chunked;
    QNetworkAccessManager network;
    double worst = 0;
    double worstBusy = 0;
    double worstEnd = 0;
    double worstDrop = 0;
    double stretchSum = 0;
    double totalSum = 0;
    for (auto _ : state) {
        const DownloadPass pass = downloadPass(network, url);
        if (pass.failure || pass.bytes != downloadBytes) {
            state.SkipWithError(pass.failure ? qPrintable(*pass.failure) : "a short answer");
            return;
        }
        if (pass.stretchMs > worst)
            worstEnd = pass.endMs;
        worst = std::max(worst, pass.stretchMs);
        worstBusy = std::max(worstBusy, pass.busyMs);
        worstDrop = std::max(worstDrop, pass.dropMs);
        stretchSum += pass.stretchMs;
        totalSum += pass.totalMs;
    }
    const double runs = double(state.iterations());
    state.counters["answer_MB"] = double(downloadBytes) / 1e6;
    state.counters["stretch_max_ms"] = worst;
    state.counters["stretch_mean_ms"] = stretchSum / runs;
    state.counters["busy_max_ms"] = worstBusy;
    state.counters["worst_end_ms"] = worstEnd;
    state.counters["total_ms"] = totalSum / runs;
    state.counters["drop_ms"] = worstDrop;
    state.counters["load"] = loadAverage();
}
BENCHMARK(BM_Download)
    ->Arg(1)
    ->Arg(0)
    ->ArgNames({"length"})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
