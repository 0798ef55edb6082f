// The stand-in's design service, as the design-file viewer uses it over HTTP/2: the demo token
// is accepted and any other refused with an "err" text, each printed page address names a page
// of a file the client reads, the first version is the file's, and the export names a picture
// for every layer of a page that the picture host then serves.

#include "demo_figma.h"
#include "figma/src/client/figma_client.h"
#include "figma/src/client/figma_error.h"
#include "framework/http_call.h"
#include "utils/extensions/json_reader.h"
#include "utils/figma_config.h"
#include "utils/platform/outside_fetch.h"

#include "fake_service.h"
#include "process_state.h"
#include "test_await.h"
#include "test_registry.h"
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

using namespace figma;

// Every test gets a fresh pair of fake services, one speaking HTTP/2 for the design API and one
// for pictures, with DemoFigma scripting the answers. The tests ask through FigmaClient or with a
// hand-built request, then compare what comes back with DemoFigma's own lists of files, pages and
// layers.
class TestStandinFigma : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeService> pictures;
    std::unique_ptr<FakeService> design;
    std::unique_ptr<DemoFigma> demo;

private Q_SLOTS:
    void init()
    {
        pictures = std::make_unique<FakeService>();
        design = std::make_unique<FakeService>(nullptr, 0, FakeService::Protocol::http2);
        // Has to come before a test creates its FigmaClient or reads FigmaConfig::apiUrl(), so
        // that requests reach this service.
        design->pointFigmaClientHere();
        demo = std::make_unique<DemoFigma>(*design, *pictures);
        demo->scriptAll();
    }

    void cleanup()
    {
        // Reverse order of init(): the demo was built on references to both services, so it goes
        // before them.
        demo.reset();
        design.reset();
        pictures.reset();
        ProcessState::reset();
    }

    void onlyTheDemoTokenIsAccepted()
    {
        const User me = await(FigmaClient(DemoFigma::token, QStringLiteral("v1")).getMe());
        QCOMPARE(me.handle, QStringLiteral("Ann"));

        // QFAIL is reached only when getMe() returns normally; an exception of a type other than
        // FigmaError is not caught here.
        try {
            await(FigmaClient(QStringLiteral("figd_other"), QStringLiteral("v1")).getMe());
            QFAIL("another token was accepted");
        } catch (const FigmaError &error) {
            QCOMPARE(error.code(), 403);
            // The error's message is the JSON body itself, so it is parsed before its "err" text
            // is compared.
            QCOMPARE(QString::fromStdString(
                         readJson(error.message().toUtf8())["err"].get<std::string>()),
                     QStringLiteral("Invalid token"));
        }
    }

    void everyPrintedPageIsAPageOfItsFile()
    {
        const FigmaClient client(DemoFigma::token, QStringLiteral("v1"));
        const QList<QUrl> pages = demo->pageUrls();
        // Without a minimum count, an empty list would skip the loop and pass.
        QVERIFY(pages.size() >= 4);
        // The host is escaped so its dots match only dots. The group stops at the next slash:
        // "/file/KEY/Title" captures "KEY".
        static const QRegularExpression file(QStringLiteral("^https://") +
                                             QRegularExpression::escape(FigmaConfig::webHost()) +
                                             QStringLiteral("/file/([^/]+)"));
        for (const QUrl &page : pages) {
            const QString text = page.toString(QUrl::FullyEncoded);
            const auto match = file.match(text);
            QVERIFY2(match.hasMatch(), qPrintable(text));
            // Full decoding turns an id written as "1%3A2" into "1:2" before the canvas lookup.
            const QString nodeId =
                QUrlQuery(page).queryItemValue(QStringLiteral("node-id"), QUrl::FullyDecoded);
            const FileResponse answer = await(client.getFile(match.captured(1)));
            QVERIFY2(answer.canvas(nodeId), qPrintable(text));
            const QList<Version> versions = await(client.getFileVersions(match.captured(1)));
            QVERIFY(!versions.isEmpty());
            QCOMPARE(versions.constFirst().id, answer.version.value_or(QString()));
        }
    }

    void exportNamesAPictureOfEveryLayer()
    {
        const DemoFigma::File &file = DemoFigma::files().constFirst();
        const DemoFigma::Page &page = file.pages.constFirst();
        QStringList ids;
        for (const DemoFigma::Layer &layer : page.layers)
            ids << layer.id;
        // An id that is not among the page's layers must still be answered, with null. It goes
        // last so that ids.constFirst() stays a layer's id.
        ids << QStringLiteral("99:99");

        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(FigmaConfig::apiUrl().toString() +
                                     QStringLiteral("/v1/images/") + file.key +
                                     QStringLiteral("/?ids=") + ids.join(QLatin1Char(',')) +
                                     QStringLiteral("&format=svg&use_simplify_stroke=false")));
        // This request bypasses FigmaClient, so it must bring its own TLS settings and token
        // header.
        request.setSslConfiguration(FigmaConfig::sslConfiguration());
        request.setRawHeader("X-Figma-Token", DemoFigma::token);
        const HttpAnswer answer = await(HttpCall::get(network, request));
        QCOMPARE(answer.status, 200);
        const Json images = readJson(answer.body)["images"];
        // QStringList comparison is order-sensitive, so this also relies on Json iterating keys in
        // body order instead of sorting them.
        QStringList answered;
        for (const auto &item : images.items())
            answered << fromStd(item.key());
        QCOMPARE(answered, ids); // in the order asked for
        QVERIFY(images["99:99"].is_null());

        OutsideFetch fetch;
        const QUrl first(fromStd(images[toStd(ids.constFirst())].get<std::string>()));
        const OutsideFetch::Result picture = await(fetch.get(first, {}));
        QVERIFY2(picture.ok(), qPrintable(picture.error));
        QVERIFY(picture.body.startsWith("<svg"));
        QVERIFY(picture.body.contains(page.layers.constFirst().name.toUtf8()));
        // The design token must not travel on to the picture host.
        QVERIFY(!pictures->lastRequest().hasHeader("X-Figma-Token"));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestStandinFigma)
#include "tst_standin_figma.moc"
