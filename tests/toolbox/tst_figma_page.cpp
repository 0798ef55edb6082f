// The design-file viewer against a design service double that speaks HTTP/2 on TLS and a
// plain picture server: the token's check, adding projects from pasted addresses, opening one
// (the version check, the export, the pictures), failures, back, removal and closing mid-load.

#include "figma/src/client/figma_error.h"
#include "figma/src/client/figma_transport.h"
#include "framework/log.h"
#include "framework/route.h"
#include "pages/toolbox/figma/figma_field.h"
#include "pages/toolbox/figma/figma_memory.h"
#include "pages/toolbox/figma/figma_page.h"
#include "pages/toolbox/figma/figma_page_error.h"
#include "pages/toolbox/figma/figma_project_list.h"
#include "pages/toolbox/figma/figma_project_row.h"
#include "pages/toolbox/figma/svg_grid_cache.h"
#include "pages/toolbox/figma/svg_grid_square.h"
#include "support/closed_port.h"
#include "support/fake_service.h"
#include "support/memory_secure_store.h"
#include "support/pool_gate.h"
#include "support/process_state.h"
#include "support/reading_order.h"
#include "support/recording_navigator.h"
#include "support/session_fixture.h"
#include "support/temp_database.h"
#include "support/test_await.h"
#include "utils/figma_config.h"
#include "utils/settings/settings.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/busy/bouncing_dots.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/controls/title_bar_icon.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "test_registry.h"

using toolbox::figma::FigmaData;
using toolbox::figma::FigmaPage;
using toolbox::figma::FigmaPageError;
using toolbox::figma::FigmaProjectRow;
using FigmaStage = FigmaStageState;
namespace FigmaMemory = toolbox::figma::FigmaMemory;

namespace {

// The one token the /v1/me double accepts. `tokenCheck` also searches the console notes for it, so
// it must be a text that would not turn up there by chance.
const QString goodToken = QStringLiteral("figd_good-token-7781");
// Project ids and request paths below spell this key out again, as in "KeyA1 1:2" and
// "/v1/files/KeyA1", so a change here has to be made there too.
const QString fileKey = QStringLiteral("KeyA1");

// A frame without children. Its id travels through the whole load: "1:10" goes into the export's
// `ids` query and comes back as the picture path "/pictures/1-10", the colon turned into a dash by
// the images handler.
Json figmaPageLayer(const QString &id, const QString &name)
{
    return Json{{"id", id.toStdString()},
                {"name", name.toStdString()},
                {"type", "FRAME"},
                {"children", Json::array()}};
}

// A null `children` leaves the key out of the page altogether, while an empty array keeps it,
// which is how the demo page "Empty" is a page with no layers.
Json figmaCanvas(const QString &id, const QString &name, Json children)
{
    // A braced list made of pairs that start with a string becomes a JSON object, not an array.
    Json canvas{{"id", id.toStdString()}, {"name", name.toStdString()}, {"type", "CANVAS"}};
    if (!children.is_null())
        canvas["children"] = std::move(children);
    return canvas;
}

// The pages become the children of the document node, so a canvas sits exactly one level below the
// root and a frame two. `addingFailures` relies on that difference.
Json figmaFileJson(const QString &name, const QString &version, Json pages)
{
    return Json{{"name", name.toStdString()},
                {"role", "owner"},
                {"version", version.toStdString()},
                {"document",
                 {{"id", "0:0"}, {"name", "Document"}, {"type", "DOCUMENT"}, {"children", pages}}}};
}

// A picture of the export: the id in its text, so a test can tell pictures apart.
QByteArray figmaPicture(const QString &id)
{
    // The id arrives here as the last part of the request path, so it has the dash form: the
    // picture of layer "1:12" holds the text "1-12".
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                          "<rect width='10' height='10' fill='red'/><!-- %1 --></svg>")
        .arg(id)
        .toUtf8();
}

// The status goes out twice, as the HTTP status and inside the body; the `err` text is what the
// page is expected to show.
FakeReply figmaFailure(int status, const char *text)
{
    return FakeReply::json(Json{{"status", status}, {"err", text}}, status);
}

// Passes every request on to the transport it stands in front of, and runs `onExport` as the
// export's answer comes back, before the page has it.
class ExportWatchingTransport : public figma::FigmaTransport
{
public:
    // `inner` is the transport that was installed before; the caller has to read it before this
    // one takes its place.
    ExportWatchingTransport(std::shared_ptr<FigmaTransport> inner, std::function<void()> onExport)
        : m_inner(std::move(inner)), m_onExport(std::move(onExport))
    {}

    // The address and headers are taken by value, so the coroutine owns them while it is suspended
    // and does not depend on what the caller passed in.
    QCoro::Task<Answer> send(QUrl address, Headers headers) override
    {
        // Worked out before the await, because `address` is moved into the inner call and can't be
        // read afterwards.
        const bool isExport = address.path().startsWith(QLatin1String("/v1/images/"));
        // A local share of the inner transport keeps it alive until its answer has come, whatever
        // happens to the member meanwhile.
        const std::shared_ptr<FigmaTransport> inner = m_inner;
        Answer answer = co_await inner->send(std::move(address), std::move(headers));
        // The callback runs before `co_return`, so whoever awaits this call goes on only once the
        // callback is done. If the inner call throws, the callback is skipped.
        if (isExport)
            m_onExport();
        co_return answer;
    }

private:
    std::shared_ptr<FigmaTransport> m_inner;
    // `closingWhileTheExportIsReadChangesNothing` passes a lambda that holds its locals by
    // reference, so it must not run after that test has returned.
    std::function<void()> m_onExport;
};

} // namespace

// Each test gets new doubles from `init` and drives a real page against them. The page sits in a
// member so that a test can destroy it in the middle of a load, and the answers are looked up when
// a request comes, so a test can change what is served after the doubles are scripted.
class TestFigmaPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempDatabase> m_temp;
    // Stands in for the keyring. Tests put a token into `entries` before opening a page and read
    // it there to see whether the page kept or removed it.
    std::shared_ptr<MemorySecureStore> m_store;
    // Answers for the token check, the files, their versions and the exports; the pictures come
    // from a separate service, so requests to the two are counted apart.
    std::unique_ptr<FakeService> m_design;
    std::unique_ptr<FakeService> m_pictures;
    // Records navigation instead of carrying it out; the tests of going back compare its `pops`.
    std::shared_ptr<RecordingNavigator> m_navigator;
    // The page under test. References handed out by `openPage` and `signedInPage` dangle once this
    // is reset.
    std::unique_ptr<FigmaPage> m_page;
    // Lines written to the log since `init`, gathered by the note sink.
    QStringList m_notes;
    // The files the design double serves, by key; the latest version of each.
    QHash<QString, Json> m_files;
    // The versions answer is built from this and not from the file's own JSON; `serveFile` sets
    // both so that they agree.
    QHash<QString, QString> m_latest;
    // Export answers by key instead of the pictures of the asked ids.
    QHash<QString, FakeReply> m_exports;

    // The handlers look into `m_files`, `m_latest` and `m_exports` as each request arrives, so
    // they can be installed before a test has put anything there.
    void scriptDesign()
    {
        m_design->answerPath(QStringLiteral("/v1/me"), [](const HttpRequest &request) {
            const QByteArray token = request.header("x-figma-token");
            // Three outcomes: the good token gets a user, one special token gets a 500, and
            // whatever else is sent, a missing header included, gets a 403.
            if (token == goodToken.toUtf8())
                return FakeReply::json(Json{{"id", "7"}, {"handle", "Ann"}, {"img_url", nullptr}});
            if (token == "figd_service-down")
                return figmaFailure(500, "The service is down");
            return figmaFailure(403, "Invalid token");
        });
        m_design->answerPathPrefix(QStringLiteral("/v1/files/"), [this](const HttpRequest &r) {
            // One handler serves two addresses. "/v1/files/KeyA1" splits into one part and gets
            // the file; "/v1/files/KeyA1/versions" splits into two and gets the version list. The
            // key is checked first, so an unknown file is a 404 for both.
            const QStringList parts = r.path.mid(int(qstrlen("/v1/files/"))).split(u'/');
            if (!m_files.contains(parts[0]))
                return figmaFailure(404, "Not found");
            if (parts.size() == 1)
                return FakeReply::json(m_files[parts[0]]);
            // A list with a single entry, the latest version, which the page compares with the
            // version of the file it has kept.
            Json versions = Json::array();
            versions.push_back({{"id", m_latest[parts[0]].toStdString()},
                                {"created_at", "2026-12-01T10:00:00Z"},
                                {"label", nullptr},
                                {"description", nullptr},
                                {"user", {{"id", "7"}, {"handle", "Ann"}}}});
            return FakeReply::json(Json{{"versions", versions}});
        });
        m_design->answerPathPrefix(QStringLiteral("/v1/images/"), [this](const HttpRequest &r) {
            // The export path ends in a slash, so "/v1/images/KeyA1/" leaves "KeyA1/" and the last
            // character is dropped to get the key. A path without that slash would lose the key's
            // last letter.
            const QString key = r.path.mid(int(qstrlen("/v1/images/"))).chopped(1);
            // A scripted answer wins over the generated one whatever ids were asked for;
            // `loadFailures` uses this to send broken exports.
            if (m_exports.contains(key))
                return m_exports[key];
            // Starts as an empty object, so that a request with no ids is answered with an empty
            // map and not with null. Skipping empty parts belongs to the same case: "ids=" would
            // otherwise give one entry with an empty id.
            Json images = Json::object();
            for (const QString &id :
                 r.queryValue(QStringLiteral("ids")).split(u',', Qt::SkipEmptyParts))
                images[id.toStdString()] =
                    m_pictures->url(QStringLiteral("/pictures/") + QString(id).replace(u':', u'-'))
                        .toString()
                        .toStdString();
            return FakeReply::json(Json{{"err", nullptr}, {"images", images}});
        });
        m_pictures->answerPathPrefix(QStringLiteral("/pictures/"), [](const HttpRequest &r) {
            return FakeReply::text(figmaPicture(r.path.section(u'/', -1)), 200, "image/svg+xml");
        });
    }

    // Replaces what was served under `key` and moves the latest version along with it, so a second
    // call with a new version makes a file kept earlier out of date.
    void serveFile(const QString &key, const QString &version, Json pages,
                   const QString &name = QStringLiteral("Mobile"))
    {
        m_files[key] = figmaFileJson(name, version, std::move(pages));
        m_latest[key] = version;
    }

    // The demo file: the page "1:2" ("Screens") with three frames, and "1:3" ("Empty").
    void serveDemoFile(const QString &version = QStringLiteral("v-1"))
    {
        serveFile(fileKey, version,
                  Json::array({figmaCanvas(QStringLiteral("1:2"), QStringLiteral("Screens"),
                                           Json::array({figmaPageLayer("1:10", "Sign in"),
                                                        figmaPageLayer("1:11", "Home"),
                                                        figmaPageLayer("1:12", "Chat")})),
                               figmaCanvas(QStringLiteral("1:3"), QStringLiteral("Empty"),
                                           Json::array())}));
    }

    // The address as a user would paste it, on the double's own host and port, with the node id's
    // colon encoded: "1:2" becomes "1%3A2".
    QString pageUrl(const QString &key, const QString &nodeId) const
    {
        // The three values go in with one `arg` call, which replaces the markers in a single pass,
        // so the "%3" inside an encoded "%3A" is not taken for a marker.
        return QStringLiteral("https://%1/file/%2/Mobile?node-id=%3")
            .arg(m_design->baseUrl().authority(), key, QString(nodeId).replace(u':', "%3A"));
    }

    FigmaPage &openPage()
    {
        // The new page is built before the assignment destroys the old one. Tests that open a
        // second page therefore reset `m_page` first, so that two pages are not alive at once on
        // the same database.
        m_page = std::make_unique<FigmaPage>(&m_temp->db());
        m_page->resize(600, 700);
        m_page->show();
        return *m_page;
    }

    // A page whose token has been checked, on the project list.
    FigmaPage &signedInPage()
    {
        // Has to be in the store before the page is made, since the page looks for a token as it
        // starts.
        m_store->entries.insert(QStringLiteral("figmaToken"), goodToken);
        FigmaPage &page = openPage();
        // On failure the macro leaves with a bare `return;`, which does not compile in a function
        // that returns a reference. The lambda gives it a void function to leave, and the page is
        // returned either way.
        [&] { QTRY_COMPARE(page.state(), FigmaStage::projectList); }();
        return page;
    }

    // Returns once the add has ended, whether it worked or failed, so callers have to look at the
    // error or the project list themselves. A timeout leaves this helper but not the test that
    // called it.
    void addProject(FigmaPage &page, const QString &key, const QString &nodeId)
    {
        page.projectList()->urlField()->setText(pageUrl(key, nodeId));
        page.submitUrl();
        QTRY_VERIFY(!page.loadingKey());
    }

    // Reads the database and not the page, so it shows what has really been saved. Empty when
    // nothing is stored or the stored value is no map.
    std::optional<DataValue::Map> storedRecord()
    {
        const std::optional<DataValue> stored =
            await(m_temp->db().getData<DataValue>(QStringLiteral("figmaData"), true));
        if (!stored || !stored->isMap())
            return std::nullopt;
        return stored->toMap();
    }

    // The ids are the keys of the stored "projects" map, in the map's own order; no record gives
    // an empty list.
    QStringList storedProjects()
    {
        QStringList ids;
        if (const auto record = storedRecord())
            for (const auto &[id, value] : record->value(QStringLiteral("projects")).toMap())
                ids << id;
        return ids;
    }

    // The counts below need the path matched whole: a request for "/v1/files/KeyA1/versions" must
    // not count as one for "/v1/files/KeyA1".
    int requestsTo(const QString &path) const { return m_design->requestsTo(path).size(); }

private Q_SLOTS:
    // Runs once, before the first test; what each test needs anew is set up in `init`.
    void initTestCase() { SessionFixture::initProcess(); }

    // The order matters: the design service must exist before the client is pointed at it, and
    // both services before `scriptDesign`, which installs handlers on the two of them.
    void init()
    {
        await(Settings::instance().settled());
        Provider::provideRoot(&Settings::instance());
        m_temp = std::make_unique<TempDatabase>();
        m_store = MemorySecureStore::install();
        m_design = std::make_unique<FakeService>(nullptr, 0, FakeService::Protocol::http2);
        m_design->pointFigmaClientHere();
        m_pictures = std::make_unique<FakeService>();
        m_navigator = RecordingNavigator::install();
        m_navigator->pushed.append(ServicesRoute());
        m_notes.clear();
        // The sink holds `this` and writes into `m_notes`, so `cleanup` takes it away again.
        Log::setNoteSink([this](const QString &note) { m_notes << note; });
        scriptDesign();
    }

    // The page goes first, while the database, store and services it works with are still there.
    // The database goes last, because the page was given a plain pointer to it.
    void cleanup()
    {
        m_page.reset();
        Log::setNoteSink({});
        m_files.clear();
        m_latest.clear();
        m_exports.clear();
        m_design.reset();
        m_pictures.reset();
        m_store.reset();
        ProcessState::reset();
        m_temp.reset();
    }

    void emptyStoreShowsLoadingThenLogin()
    {
        FigmaPage &page = openPage();
        // Checked without waiting: the page may not settle on the login before the store has been
        // read, or a user with a kept token would see the login flash by.
        QCOMPARE(page.state(), FigmaStage::loading);
        QTRY_COMPARE(page.state(), FigmaStage::login);
        QVERIFY(!page.token());
        QCOMPARE(page.tokenField()->echoMode(), QLineEdit::Password);

        // A blank token does nothing.
        page.tokenField()->setText(QStringLiteral("   "));
        page.submitToken();
        QCOMPARE(page.state(), FigmaStage::login);
        // Counts from the opening of the page, so this also shows that a page without a token
        // sends no check on its own.
        QCOMPARE(m_design->requestCount(), 0);
    }

    // The stage travels as an int and is cast back in the test. `kept` says whether the page still
    // holds the token after the check, and an empty `error` means that none is shown, as for a
    // refused token.
    void tokenCheck_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("stageNumber");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("error");
        QTest::newRow("accepted") << goodToken << int(FigmaStage::projectList) << true << QString();
        QTest::newRow("refused") << "figd_wrong" << int(FigmaStage::login) << false << QString();
        QTest::newRow("service fails")
            << "figd_service-down" << int(FigmaStage::login) << true << "The service is down";
    }

    // Only a refused token is forgotten (in the keyring too); any other failure keeps it in the
    // field with the error under it. The token reaches no note and no error text.
    void tokenCheck()
    {
        QFETCH(QString, token);
        QFETCH(int, stageNumber);
        const auto stage = FigmaStage(stageNumber);
        QFETCH(bool, kept);
        QFETCH(QString, error);
        // The double refuses this one with a 403, so every row starts from the login with an
        // emptied store, and a token found there later can only be the new one.
        m_store->entries.insert(QStringLiteral("figmaToken"), QStringLiteral("figd_older"));
        FigmaPage &page = openPage();
        QTRY_COMPARE(page.state(), FigmaStage::login); // the older token is refused
        QTRY_VERIFY(!m_store->entries.contains(QStringLiteral("figmaToken")));

        // The spaces and the line break must be cut off: the header is compared with the bare
        // token further down.
        page.tokenField()->setText(QStringLiteral("  ") + token + QStringLiteral("\n"));
        page.submitToken();
        QCOMPARE(page.state(), FigmaStage::verify);
        QTRY_COMPARE(page.state(), stage);
        QCOMPARE(page.token().has_value(), kept);
        QCOMPARE(page.error().value_or(QString()), error);
        // The user's details are there exactly when the check succeeded.
        QCOMPARE(page.me().has_value(), stage == FigmaStage::projectList);
        if (stage == FigmaStage::projectList)
            QTRY_COMPARE(m_store->entries.value(QStringLiteral("figmaToken")), token);
        if (!kept)
            QCOMPARE(page.tokenField()->text(), QString());
        // True for the "service fails" row alone: the token was not refused, so the user can send
        // it again without typing it.
        if (kept && stage == FigmaStage::login) {
            QCOMPARE(page.tokenField()->text(), token);
            QTRY_VERIFY(page.loginError()->isVisible());
            QCOMPARE(page.loginError()->text(), error);
        }
        const QList<HttpRequest> checks = m_design->requestsTo(QStringLiteral("/v1/me"));
        // The last check is the one to look at, because the first request carried the older token.
        QCOMPARE(checks.constLast().header("x-figma-token"), token.toUtf8());
        for (const QString &note : std::as_const(m_notes))
            QVERIFY2(!note.contains(token) && !note.contains(QLatin1String("figd_older")),
                     qPrintable(note));
    }

    void networkFailureKeepsTheToken()
    {
        m_store->entries.insert(QStringLiteral("figmaToken"), goodToken);
        ClosedPort closed; // nothing answers there
        QUrl api = closed.url();
        api.setScheme(QStringLiteral("https"));
        // Overrides the address set in `init`, before the page is made, so its first token check
        // already meets the closed port. The scheme is put to https because the design client
        // speaks TLS.
        FigmaConfig::setApiUrl(api);
        FigmaPage &page = openPage();
        QTRY_COMPARE(page.state(), FigmaStage::login);
        QCOMPARE(page.token(), goodToken);
        QVERIFY(page.error() && !page.error()->isEmpty());
        QVERIFY(!page.error()->contains(goodToken));
        // A failure to connect says nothing about the token, so the stored copy must survive,
        // unlike after a 403.
        QCOMPARE(m_store->entries.value(QStringLiteral("figmaToken")), goodToken);
    }

    // Without a keyring the token lives in memory for the run, and a line says so.
    void tokenWithoutKeyringStaysInMemory()
    {
        // Set before the page opens, so that both reading the token at the start and saving it
        // later find no keyring.
        m_store->available = false;
        FigmaPage &page = openPage();
        QTRY_COMPARE(page.state(), FigmaStage::login);
        page.tokenField()->setText(goodToken);
        page.submitToken();
        QTRY_COMPARE(page.state(), FigmaStage::projectList);
        QTRY_COMPARE(FigmaMemory::tokenInMemory(), goodToken);
        QVERIFY(m_notes.join(u'\n').contains(QLatin1String("kept in memory")));
        // The second page reaches the project list without a token being typed. It can only come
        // from the memory that outlives the page.
        m_page.reset();
        FigmaPage &again = openPage();
        QTRY_COMPARE(again.state(), FigmaStage::projectList);
    }

    // HOST stands for the double's host and port. The table is filled before `init` has made the
    // double, so the test itself puts the real value in.
    void urlErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("no node id") << "https://HOST/file/KeyA1/Mobile"
                                    << "Url must have a node-id";
        QTest::newRow("node id, no file") << "https://HOST/proto/KeyA1/Mobile?node-id=1%3A2"
                                          << "Value doesn't match a figma project";
        QTest::newRow("another host") << "https://elsewhere.test/file/KeyA1/M?node-id=1%3A2"
                                      << "Value doesn't match a figma project";
        // When both the node id and the file are missing, the missing node id is the one reported.
        QTest::newRow("neither") << "https://HOST/nothing"
                                 << "Url must have a node-id";
        // A text that can't be read as an address gives no error, the same as a blank one.
        QTest::newRow("not an address") << "https://[broken" << QString();
        QTest::newRow("blank") << "   " << QString();
    }

    void urlErrors()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        FigmaPage &page = signedInPage();
        // Signing in has already sent the token check, so the count is compared with this and not
        // with zero.
        const int before = m_design->requestCount();
        // Shows that submitting clears the previous error: the rows that expect an empty text
        // would otherwise still find this one.
        page.setError(QStringLiteral("an older error"));
        page.projectList()->urlField()->setText(
            text.replace(QLatin1String("HOST"), m_design->baseUrl().authority()));
        page.submitUrl();
        QCOMPARE(page.error().value_or(QString()), error);
        QVERIFY(!page.loadingKey());
        // Gives a request sent by mistake the time to arrive before the count is compared.
        QTest::qWait(50);
        QCOMPARE(m_design->requestCount(), before);
    }

    // The first row fails at the service, with its 404 text. The other two fetch the file and fail
    // on the page: "9:9" is nowhere in it, and "1:10" is there, but as a frame inside a canvas and
    // not as a canvas of the document.
    void addingFailures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("nodeId");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown file") << "Nope"
                                      << "1:2"
                                      << "Not found";
        QTest::newRow("unknown page") << fileKey << "9:9"
                                      << "Canvas not found in Document";
        QTest::newRow("a layer, not a page") << fileKey << "1:10"
                                             << "Canvas not found in Document";
    }

    // The error line shows the failure; the field comes back with its text.
    void addingFailures()
    {
        QFETCH(QString, key);
        QFETCH(QString, nodeId);
        QFETCH(QString, error);
        serveDemoFile();
        FigmaPage &page = signedInPage();
        addProject(page, key, nodeId);
        QCOMPARE(page.error(), error);
        QCOMPARE(page.projectList()->urlField()->text(), pageUrl(key, nodeId));
        // A failed add leaves no half-made project behind.
        QVERIFY(page.figmaData().projectList().isEmpty());
    }

    // Adding the same page twice keeps one record, with the newer time; the list shows a row
    // bold only while it was added less than four whole seconds before the list is built.
    void addingTwiceKeepsOneRecordAndBoldFades()
    {
        serveDemoFile();
        const QDateTime first(QDate(2026, 12, 15), QTime(10, 0, 0));
        FigmaPage &page = signedInPage();
        {
            // The clock is overridden until the end of the block, and `addProject` waits for the
            // add to finish inside it, so the record's time is exactly `first`.
            ViewClock::Override clock(first);
            addProject(page, fileKey, QStringLiteral("1:2"));
        }
        QCOMPARE(page.projectList()->urlField()->text(), QString());
        const QDateTime second = first.addSecs(30);
        {
            ViewClock::Override clock(second);
            addProject(page, fileKey, QStringLiteral("1:2"));
        }
        const auto projects = page.figmaData().projectList();
        QCOMPARE(projects.size(), 1);
        // A project's id is the file key and the node id with a space between, which is why adding
        // the same page again meets the same record.
        QCOMPARE(projects[0].first, QStringLiteral("KeyA1 1:2"));
        const FigmaData::Record &record = projects[0].second;
        // The time of the second add, 10:00:30, has replaced 10:00:00.
        QCOMPARE(record.value(QStringLiteral("ts")).toDateTime(), second);
        // The dots are part of flat keys; "file.name" is not a map within a map.
        QCOMPARE(record.value(QStringLiteral("file.name")).toString(), QStringLiteral("Mobile"));
        QCOMPARE(record.value(QStringLiteral("canvas.name")).toString(), QStringLiteral("Screens"));
        QCOMPARE(record.value(QStringLiteral("version")).toString(), QStringLiteral("v-1"));
        QCOMPARE(record.value(QStringLiteral("role")).toString(), QStringLiteral("owner"));
        // The file was fetched once: the second add found it kept.
        QCOMPARE(requestsTo(QStringLiteral("/v1/files/KeyA1")), 1);
        // Saving ends some time after the add, so the store is polled while the page's own data
        // could be checked at once.
        QTRY_COMPARE(storedProjects(), QStringList{QStringLiteral("KeyA1 1:2")});

        // Builds the rows under a given time and reads the first one. The flush makes the redraw
        // happen before the override ends; a later redraw would use another time.
        const auto rowBoldAt = [&](const QDateTime &now) {
            ViewClock::Override clock(now);
            page.setError(std::nullopt); // redraws: the rows are built anew
            page.watcher().flush();
            return page.projectList()->rows().constFirst()->isBold();
        };
        // The edge of the rule: 3999 ms are three whole seconds, so the row is still bold, and at
        // 4000 ms it no longer is.
        QVERIFY(rowBoldAt(second.addMSecs(3999)));
        QVERIFY(!rowBoldAt(second.addSecs(4)));
        QCOMPARE(page.projectList()->rows().constFirst()->titleText()->text(),
                 QStringLiteral("Mobile -> Screens"));
    }

    void openingShowsThePictures()
    {
        serveDemoFile();
        FigmaPage &page = signedInPage();
        addProject(page, fileKey, QStringLiteral("1:2"));
        page.openProject(QStringLiteral("KeyA1 1:2"));
        QTRY_COMPARE(page.state(), FigmaStage::loadingFile);
        QTRY_COMPARE(page.state(), FigmaStage::active);

        const QList<HttpRequest> exports =
            m_design->requestsTo(QStringLiteral("/v1/images/KeyA1/"));
        QCOMPARE(exports.size(), 1);
        // The raw query is compared, so the order of the layers, the unescaped colons and commas
        // and the two fixed parameters are all part of the check.
        QCOMPARE(exports[0].rawQuery,
                 QByteArray("ids=1:10,1:11,1:12&format=svg&use_simplify_stroke=false"));
        QCOMPARE(exports[0].header("x-figma-token"), goodToken.toUtf8());
        QCOMPARE(page.squares().size(), 3);
        QCOMPARE(page.squares()[1].node->name, QStringLiteral("Home"));

        // The page's data is ready before its widgets are; the flush makes the grid take the three
        // pictures over before its cells are counted.
        page.watcher().flush();
        const QList<toolbox::figma::SvgGridSquare *> squares = page.grid()->squares();
        QCOMPARE(squares.size(), 3);
        for (auto *square : squares)
            QTRY_VERIFY(square->svg());
        // The third cell shows the picture of the third layer, so the answers were matched to
        // cells by id.
        QVERIFY(squares[2]->svg()->contains(QLatin1String("1-12")));
        QCOMPARE(squares[0]->label(), QStringLiteral("Sign in"));
        // The pictures carry neither the token nor a cookie.
        for (const HttpRequest &picture : m_pictures->requests()) {
            QVERIFY(!picture.hasHeader("x-figma-token"));
            QVERIFY(!picture.hasHeader("cookie"));
        }
        // One request for each layer and none twice.
        QCOMPARE(m_pictures->requestCount(), 3);
        QVERIFY(!storedRecord()->contains(QStringLiteral("project"))); // not saved on opening
    }

    // A kept file whose version is still the latest is not fetched again; a newer version is.
    void openingAgainChecksTheVersion()
    {
        serveDemoFile();
        FigmaPage &page = signedInPage();
        addProject(page, fileKey, QStringLiteral("1:2"));
        page.openProject(QStringLiteral("KeyA1 1:2"));
        QTRY_COMPARE(page.state(), FigmaStage::active);
        // The add fetched the file and the opening asked just for its versions, so there is still
        // one request for the file itself.
        QCOMPARE(requestsTo(QStringLiteral("/v1/files/KeyA1")), 1);
        QCOMPARE(requestsTo(QStringLiteral("/v1/files/KeyA1/versions")), 1);
        // The grid's pictures come after the page is active.
        QTRY_COMPARE(m_pictures->requestCount(), 3);

        // The three pictures have arrived by now, so the unchanged picture count below means that
        // the second page took them from memory.
        m_page.reset();
        FigmaPage &again = openPage();
        QTRY_COMPARE(again.state(), FigmaStage::active); // the record still names the project
        QCOMPARE(requestsTo(QStringLiteral("/v1/files/KeyA1")), 1);
        // A second version check with the file count still at one: the version matched and the
        // kept file was used.
        QCOMPARE(requestsTo(QStringLiteral("/v1/files/KeyA1/versions")), 2);
        // The pictures are kept for the run.
        QCOMPARE(m_pictures->requestCount(), 3);

        m_page.reset();
        // Changes the file and its latest version together, so the kept "v-1" no longer matches
        // and the third page has to fetch again.
        serveDemoFile(QStringLiteral("v-2"));
        FigmaPage &third = openPage();
        QTRY_COMPARE(third.state(), FigmaStage::active);
        QCOMPARE(requestsTo(QStringLiteral("/v1/files/KeyA1")), 2);
        QCOMPARE(third.file()->version, QStringLiteral("v-2"));
    }

    // A page with no layers still sends its export, with an empty list of ids, and counts as open
    // with nothing to show.
    void pageWithoutLayersSendsEmptyIds()
    {
        serveDemoFile();
        FigmaPage &page = signedInPage();
        addProject(page, fileKey, QStringLiteral("1:3"));
        page.openProject(QStringLiteral("KeyA1 1:3"));
        QTRY_COMPARE(page.state(), FigmaStage::active);
        const QList<HttpRequest> exports =
            m_design->requestsTo(QStringLiteral("/v1/images/KeyA1/"));
        QCOMPARE(exports.size(), 1);
        QCOMPARE(exports[0].rawQuery, QByteArray("ids=&format=svg&use_simplify_stroke=false"));
        QVERIFY(page.squares().isEmpty());
        QTest::qWait(100);
        QCOMPARE(page.state(), FigmaStage::active);
        // `exports` was taken before the wait, so the equal sizes mean that no further export was
        // sent meanwhile.
        QCOMPARE(exports.size(), m_design->requestsTo(QStringLiteral("/v1/images/KeyA1/")).size());
    }

    // `exportAnswer` replaces the generated export. Left empty, as in the last row, it changes
    // nothing, because that load already fails on finding the page in the file.
    void loadFailures_data()
    {
        QTest::addColumn<QString>("nodeId");
        QTest::addColumn<QByteArray>("exportAnswer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown id")
            << "1:2"
            << QByteArray("{\"images\": {\"1:10\": \"http://x.test/a\", \"5:5\": \"http://x\"}}")
            << 200 << "The export answer names 5:5, which is no layer of the page";
        QTest::newRow("no address") << "1:2" << QByteArray(R"({"images": {"1:10": null}})") << 200
                                    << "The export answer has no picture address for 1:10";
        QTest::newRow("no images") << "1:2" << QByteArray(R"({"err": null})") << 200
                                   << "The export answer holds no \"images\" map";
        // The message names the full address and the status; the body's "Busy" is not shown. HOST
        // is replaced in the test, as in `urlErrors`.
        QTest::newRow("status")
            << "1:2" << QByteArray(R"({"err": "Busy"})") << 500
            << "Exception: Command \"https://HOST/v1/images/KeyA1/?ids=1:10,1:11,1:12&format=svg"
               "&use_simplify_stroke=false\" returned with status 500";
        QTest::newRow("page gone from the file")
            << "1:4" << QByteArray() << 200 << "Unable to find canvas 1:4";
    }

    // Each failure of a load shows the list again with the failure's text, in red on the
    // console, and forgets the open project.
    void loadFailures()
    {
        QFETCH(QString, nodeId);
        QFETCH(QByteArray, exportAnswer);
        QFETCH(int, status);
        QFETCH(QString, error);
        serveDemoFile();
        if (!exportAnswer.isEmpty())
            m_exports.insert(fileKey, FakeReply::text(exportAnswer, status, "application/json"));
        FigmaPage &page = signedInPage();
        addProject(page, fileKey, QStringLiteral("1:2"));
        // A copy, so changing its node id below does not touch the project that was added.
        FigmaData::Record record = page.figmaData().projectList().constFirst().second;
        if (nodeId != QLatin1String("1:2")) {
            // A project whose page has since gone from the file.
            record.insert(QStringLiteral("node-id"), nodeId);
            // The record goes in as a project of its own, since the id is taken from the record,
            // and the file it points to has no canvas "1:4".
            page.setProject(record);
        }
        page.openProject(FigmaData::idOf(record));
        QTRY_COMPARE(page.state(), FigmaStage::projectList);
        QCOMPARE(page.error(),
                 QString(error).replace(QLatin1String("HOST"), m_design->baseUrl().authority()));
        // With the open project forgotten, the next visit starts at the list and does not run into
        // the same failure again.
        QVERIFY(!page.figmaData().project());
        QVERIFY(m_notes.join(u'\n').contains(page.error()->left(20)));
    }

    // The title bar's back arrow from an open project closes it in the stored record too and
    // leaves the tool; the next visit starts at the list. Back from the list only leaves.
    void backClosesTheProjectAndLeaves()
    {
        serveDemoFile();
        FigmaPage &page = signedInPage();
        addProject(page, fileKey, QStringLiteral("1:2"));
        page.openProject(QStringLiteral("KeyA1 1:2"));
        QTRY_COMPARE(page.state(), FigmaStage::active);

        page.goBack();
        // Going back, closing the project and letting go of the file all happen within the call;
        // only the stored record needs waiting for.
        QCOMPARE(m_navigator->pops, 1);
        QVERIFY(!page.figmaData().project());
        QVERIFY(!page.file());
        // Asks for the record first, so a missing record neither passes for a closed project nor
        // gets dereferenced.
        QTRY_VERIFY(storedRecord() && !storedRecord()->contains(QStringLiteral("project")));

        m_page.reset();
        FigmaPage &again = openPage();
        QTRY_COMPARE(again.state(), FigmaStage::projectList);
        again.goBack();
        QCOMPARE(m_navigator->pops, 2);
    }

    // The viewer by the keyboard: Tab goes from the address field through each project's row
    // and its button as they stand, and the arrows from row to row; a project opened takes the
    // keyboard to its first frame; Esc goes one step back, to the list onto the row that opened
    // the project (closed in the record too), and leaves the tool only from the list.
    void theViewersKeys()
    {
        serveDemoFile();
        FigmaPage &page = signedInPage();
        // The focus widget can be relied on only while the window is active, so nothing about the
        // keyboard is checked before that.
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        addProject(page, fileKey, QStringLiteral("1:2"));
        addProject(page, fileKey, QStringLiteral("1:3"));
        // Waits for the last row to be visible, as the walk by Tab is about the stops a user can
        // reach.
        QTRY_VERIFY(page.projectList()->rows().size() == 2 &&
                    page.projectList()->rows().constLast()->isVisible());
        const QList<FigmaProjectRow *> rows = page.projectList()->rows();
        const QList<QWidget *> stops = ReadingOrder::tabWalk(page.projectList()->urlField());
        // The walk's first stop is left out and the next four are compared: row, its button, next
        // row, its button.
        QCOMPARE(stops.mid(1, 4), (QList<QWidget *>{rows[0], rows[0]->removeButton(), rows[1],
                                                    rows[1]->removeButton()}));
        FocusTrap::focus(rows[0], Qt::TabFocusReason);
        QTest::keyClick(rows[0], Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), rows[1]);
        QTest::keyClick(rows[1], Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), rows[0]);

        QTest::keyClick(rows[0], Qt::Key_Return);
        QTRY_COMPARE(page.state(), FigmaStage::active);
        // The check for an empty grid has to come first: the page is active before its cells
        // exist, and `constFirst` needs an element.
        QTRY_VERIFY(!page.grid()->squares().isEmpty() &&
                    QApplication::focusWidget() == page.grid()->squares().constFirst());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(page.state(), FigmaStage::projectList);
        QVERIFY(!page.figmaData().project());
        // Esc in an open project stays within the tool, so nothing has been popped yet.
        QCOMPARE(m_navigator->pops, 0);
        // The row is looked up again by its id, since `rows` holds pointers taken before the
        // project was opened.
        QTRY_VERIFY(page.projectList()->rowOf(QStringLiteral("KeyA1 1:2")) &&
                    QApplication::focusWidget() ==
                        page.projectList()->rowOf(QStringLiteral("KeyA1 1:2")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(m_navigator->pops, 1);
    }

    // A page closed while its file is on its way changes nothing when the file arrives; the
    // file is still kept for the run.
    void closingMidLoadChangesNoStage()
    {
        serveDemoFile();
        FigmaPage &page = signedInPage();
        addProject(page, fileKey, QStringLiteral("1:2"));
        // Adding the project has kept the file. Without this the opening would find it and there
        // would be no file request to hold.
        FigmaMemory::files().clear();
        // Holds back the answer to the next request for the file until `releaseHeld`, which leaves
        // a stretch of time in which the page can be closed.
        m_design->answerPath(QStringLiteral("/v1/files/KeyA1"),
                             FakeReply::json(m_files[fileKey]).held(), FakeService::Once);
        page.openProject(QStringLiteral("KeyA1 1:2"));
        QTRY_COMPARE(m_design->heldCount(), 1);
        QCOMPARE(page.state(), FigmaStage::loadingFile);
        m_page.reset();
        m_design->releaseHeld();
        QTRY_VERIFY(FigmaMemory::files().contains(fileKey));
        // An export would be the next step of the load; the wait lets one show up if the closed
        // page went on.
        QTest::qWait(50);
        QCOMPARE(requestsTo(QStringLiteral("/v1/images/KeyA1/")), 0);
    }

    // The export's answer is read on a worker thread; a page closed meanwhile gets nothing of
    // it when the reading ends.
    void closingWhileTheExportIsReadChangesNothing()
    {
        serveDemoFile();
        FigmaPage &page = signedInPage();
        addProject(page, fileKey, QStringLiteral("1:2"));
        // As the answer comes, the workers are held back, so its reading waits. (The page is
        // hidden first: painting a shown one would wait for the workers too.)
        PoolGate gate;
        bool exportAnswered = false;
        // Wraps the transport in use, so requests still reach the double. The lambda refers to the
        // page, which is fine here because the test waits for `exportAnswered` before it destroys
        // the page.
        figma::FigmaTransport::setInstance(
            std::make_shared<ExportWatchingTransport>(figma::FigmaTransport::instance(), [&] {
                page.hide();
                gate.close();
                // Set last, so when the test sees it the page is hidden and the workers are
                // already held.
                exportAnswered = true;
            }));
        page.openProject(QStringLiteral("KeyA1 1:2"));
        QTRY_VERIFY(exportAnswered);
        QCOMPARE(page.state(), FigmaStage::loadingFile);
        QVERIFY(page.squares().isEmpty());

        // Destroyed while the reading is still waiting; opening the gate afterwards lets it end
        // with no page to report to.
        m_page.reset();
        gate.open();
        QTest::qWait(50);
        // Fetching the pictures would follow from the answer that was read, so none asked for
        // means that the result was dropped.
        QCOMPARE(m_pictures->requestCount(), 0);
    }

    void removalAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("yes") << "Yes";
        QTest::newRow("no") << "No";
    }

    // "Yes" removes the project and saves at once; "No" keeps it.
    void removalAsksFirst()
    {
        QFETCH(QString, answer);
        serveDemoFile();
        FigmaPage &page = signedInPage();
        addProject(page, fileKey, QStringLiteral("1:2"));
        addProject(page, fileKey, QStringLiteral("1:3"));
        // Both projects must be in the store before the removal, or a late save of an add could be
        // mistaken for its result.
        QTRY_COMPARE(storedProjects().size(), 2);

        page.watcher().flush();
        page.projectList()->rows().constFirst()->removeButton()->activate();
        // The host is asked for first, as it may not exist until a dialog has been opened.
        QTRY_VERIFY(DialogHost::of(&page) && DialogHost::of(&page)->topDialog());
        QWidget *dialog = DialogHost::of(&page)->topDialog();
        QStringList texts;
        for (auto *text : dialog->findChildren<StyledText *>())
            texts << text->text();
        QVERIFY2(texts.contains(QStringLiteral(
                     "Are you sure you want to remove \"Mobile -> Screens\" from the list?")),
                 qPrintable(texts.join(u'|')));
        TextButton *button = nullptr;
        // The buttons are told apart by their accessible text, so that text has to stay equal to
        // the answers in the table.
        for (auto *each : dialog->findChildren<TextButton *>())
            if (each->accessibleText() == answer)
                button = each;
        QVERIFY(button);
        button->activate();
        QTRY_VERIFY(!DialogHost::of(&page)->topDialog());

        const QStringList expected =
            answer == QLatin1String("Yes")
                ? QStringList{QStringLiteral("KeyA1 1:3")}
                : QStringList{QStringLiteral("KeyA1 1:2"), QStringLiteral("KeyA1 1:3")};
        // The list and the store are both checked: the first for the redraw, the second for the
        // save.
        QTRY_COMPARE(page.projectList()->rows().size(), expected.size());
        QTRY_COMPARE(storedProjects(), expected);
    }

    // A picture that fails stays failed for the run: its cells keep the busy dots, and a cell
    // made again fails at once, without asking again.
    void failedPictureStaysFailed()
    {
        // Fails one time only. A second request would get the good picture from the handler in
        // `scriptDesign`, so a cell that asked again would no longer count as failed.
        m_pictures->answerPath(QStringLiteral("/pictures/1-10"), FakeReply::notFound(),
                               FakeService::Once);
        auto node = std::make_shared<figma::Node>();
        node->id = QStringLiteral("1:10");
        const QString url = m_pictures->url(QStringLiteral("/pictures/1-10")).toString();
        auto first = std::make_unique<toolbox::figma::SvgGridSquare>(node, url);
        // Made before the first answer can arrive, so it joins the request that is already
        // running.
        auto shared = std::make_unique<toolbox::figma::SvgGridSquare>(node, url);
        QTRY_VERIFY(first->failed());
        QTRY_VERIFY(shared->failed());
        QCOMPARE(m_pictures->requestCount(), 1); // one request for both
        // The node was given no name, and this is what a cell shows then.
        QCOMPARE(first->label(), QStringLiteral("Unknown"));

        // Made after the failure, so it can't share a running request; the unchanged count shows
        // that it learned of the failure from what was kept.
        toolbox::figma::SvgGridSquare later(node, url);
        QTRY_VERIFY(later.failed());
        QCOMPARE(m_pictures->requestCount(), 1);
        for (const toolbox::figma::SvgGridSquare *cell : {first.get(), &later}) {
            QVERIFY(!cell->svg());
            const auto *dots = cell->findChild<BouncingDots *>();
            // The cells are not shown on screen, so `isVisible` would be false here; `isVisibleTo`
            // asks whether the dots would show if the cell did.
            QVERIFY(dots && dots->isVisibleTo(cell));
            QCOMPARE(cell->toolTip(), QStringLiteral("The picture could not be loaded"));
        }
    }

    // An `err` that is text is shown alone. In the other design-service rows the whole message is
    // shown with the error's code, whether it is JSON or not.
    void errorString_data()
    {
        QTest::addColumn<int>("kind"); // 0: design-service error, 1: another failure
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("err text") << 0 << R"({"status": 403, "err": "Invalid token"})"
                                  << "Invalid token";
        QTest::newRow("err not text") << 0 << R"({"err": 5})"
                                      << R"({code: 400, message: {"err": 5}})";
        QTest::newRow("no err") << 0 << R"({"status": 400})"
                                << R"({code: 400, message: {"status": 400}})";
        QTest::newRow("not an object") << 0 << "Bad gateway"
                                       << "{code: 400, message: Bad gateway}";
        QTest::newRow("array") << 0 << R"(["err"])"
                               << R"({code: 400, message: ["err"]})";
        QTest::newRow("another failure") << 1 << "Canvas not found in Document"
                                         << "Canvas not found in Document";
    }

    void errorString()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // The code is 400 in each design-service row, and that is the number in the expected
        // texts; the status written in a body is just part of the message.
        const std::exception_ptr failure =
            kind == 0 ? std::make_exception_ptr(figma::FigmaError(400, message))
                      : std::make_exception_ptr(FigmaPageError(message));
        QCOMPARE(FigmaPage::figmaErrorString(failure), shown);
    }
};

CORVANE_TEST_MAIN(TestFigmaPage)

#include "tst_figma_page.moc"
