// The design-file client's HTTP/2 transport against an independent HTTP/2 server (nghttpd): the
// TLS handshake offers "h2" alone, the header names go out in lower case, and a found and a
// missing resource come back with their statuses.

#include "figma/src/client/figma_client.h"
#include "figma/src/client/figma_error.h"
#include "utils/figma_config.h"

#include "nghttpd_server.h"
#include "process_state.h"
#include "test_await.h"
#include "test_certificate.h"
#include "test_registry.h"
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace figma;

// Each test starts its own server and judges the client by the answers it reads and by what the
// server logged about the connection.
class TestFigmaNghttpd : public QObject
{
    Q_OBJECT

    std::unique_ptr<NghttpdServer> server;

private Q_SLOTS:
    void init()
    {
        // Skips instead of failing, so the suite still passes on a machine without this server.
        if (!NghttpdServer::available())
            QSKIP("nghttpd (nghttp2-server) is not installed");
        server = std::make_unique<NghttpdServer>();
        QVERIFY(server->serve(QStringLiteral("v1/me"),
                              R"({"id": "42", "handle": "Ada", "email": "ada@example.com"})"));
        QString why;
        QVERIFY2(server->start(&why), qPrintable(why));
        FigmaConfig::setApiUrl(server->baseUrl());
        // Without this the handshake would fail, as the server's test certificate is not one the
        // system knows.
        FigmaConfig::setExtraCaCertificates({TestCertificate::shared().certificate});
    }

    void cleanup()
    {
        server.reset();
        ProcessState::reset();
    }

    void foundAndMissing()
    {
        const FigmaClient client(QStringLiteral("nghttpd-token"), QStringLiteral("v1"));
        const User me = await(client.getMe());
        QCOMPARE(me.id, QStringLiteral("42"));
        QCOMPARE(me.handle, QStringLiteral("Ada"));

        try {
            await(client.getFile(QStringLiteral("missing")));
            // Without this line a file that was answered after all would let the test pass with
            // nothing checked.
            QFAIL("a missing file was answered");
        } catch (const FigmaError &error) {
            QCOMPARE(error.code(), 404);
            // The text comes from the server's own error page, which shows that the body of the
            // answer reaches the error's message.
            QVERIFY2(error.message().contains(QLatin1String("404 Not Found")),
                     qPrintable(error.message()));
        }
    }

    void offersOnlyH2AndSendsLowerCaseNames()
    {
        const FigmaClient client(QStringLiteral("nghttpd-token"), QStringLiteral("v1"));
        await(client.getMe());

        QString log;
        // The server may still be writing what it printed about the request.
        QTRY_VERIFY((log = server->log()).contains(QLatin1String("x-figma-token")));
        // Captures the whole run of " * name" lines under the heading. A second offer such as
        // http/1.1 would be captured as well and break the comparison with the single h2 line.
        static const QRegularExpression offers(
            QStringLiteral(R"(\[ALPN\] client offers:\n((?: \* \S+\n)+))"));
        const auto match = offers.match(log);
        QVERIFY2(match.hasMatch(), qPrintable(log));
        QCOMPARE(match.captured(1), QStringLiteral(" * h2\n"));
        QVERIFY(log.contains(QLatin1String("The negotiated protocol: h2")));

        // Streams opened by a client have odd numbers starting at 1, so this is the first request
        // on its connection.
        QVERIFY2(log.contains(QLatin1String("recv (stream_id=1) :path: /v1/me")), qPrintable(log));
        QVERIFY(log.contains(QLatin1String("recv (stream_id=1) content-type: application/json")));
        QVERIFY(log.contains(QLatin1String("recv (stream_id=1) x-figma-token: nghttpd-token")));
        // The log must hold no capitalised form of either name anywhere, not just the lower-case
        // one somewhere.
        QVERIFY(!log.contains(QLatin1String("Content-Type")));
        QVERIFY(!log.contains(QLatin1String("X-Figma-Token")));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestFigmaNghttpd)
#include "tst_figma_nghttpd.moc"
