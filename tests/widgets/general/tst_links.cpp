/*
 * Checks what is made of an address: its picture, word and label, what opening it hands to the
 * system, and how free text becomes a location. The second half follows a site's icon from the
 * candidates in a page, through the finder that loads them from a loopback server, to the icon
 * view that remembers the result per origin. Much of this goes through state shared by the
 * process, namely the site table, the installed finder, the icon cache and the image loader. That
 * is why a finder or opener is installed before the object under test is made.
 */
#include "support/closed_port.h"
#include "support/fake_service.h"
#include "support/process_state.h"
#include "support/recording_url_opener.h"
#include "support/test_await.h"
#include "utils/platform/network_image_loader.h"
#include "utils/platform/outside_fetch.h"
#include "utils/platform/site_icon_finder.h"
#include "utils/platform/web_site_icon_finder.h"
#include "widgets/general/links/link.h"
#include "widgets/general/links/link_icon.h"
#include "widgets/general/links/link_info.h"
#include "widgets/general/links/location_icon.h"
#include "widgets/general/links/site.h"
#include "widgets/svg/conference_icons.h"
#include "widgets/svg/corvane_icons.h"
#include "widgets/svg/map_icons.h"
#include "widgets/svg/svg_data.h"

#include <QBuffer>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "test_registry.h"

namespace {

// A small PNG picture for the scripted sites.
QByteArray linksPng(QColor color = Qt::red, int side = 32)
{
    // One flat colour is enough, as the tests ask whether a picture arrives and not what it shows.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    // The buffer must be open for writing before the image is encoded into it. It writes straight
    // into `data`, so nothing has to be copied out afterwards.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// The picture a link info chose, named by the icon it came from.
QString linksPictureName(const LinkInfo &info)
{
    // An info without a picture leaves the choice to the site's own icon, so this is an expected
    // result and not an error.
    if (!info.picture())
        return QStringLiteral("site icon");
    // Pictures are told apart by their SVG text, not by the object they come from. If two sources
    // held the same drawing, the one earlier in the list would give the name.
    const QByteArray svg = info.picture()->svg();
    const QList<QPair<QString, SvgStringSource *>> known{
        {"calendar", &CorvaneIcons::calendar()},
        {"chat", &CorvaneIcons::chat()},
        {"wiki", &CorvaneIcons::wiki()},
        {"google map", &MapIcons::google()},
        {"mapquest", &MapIcons::mapQuest()},
        {"waze", &MapIcons::waze()},
        {"meet", &ConferenceIcons::googleMeetings()},
        {"zoom", &ConferenceIcons::zoom()},
        {"teams", &ConferenceIcons::microsoftMeetings()},
        {"service mark", &SvgData::marrowbyReleaseIcon()},
    };
    for (const auto &[name, source] : known) {
        if (source->svg().svg() == svg)
            return name;
    }
    // Reached when there is a picture that the list does not hold. A comparison then fails with a
    // readable word instead of a dump of SVG.
    return QStringLiteral("other");
}

// A finder that answers from a table and counts what it was asked.
class CountingFinder : public SiteIconFinder
{
public:
    // One entry per call, in the order of the calls. The entry is made before a failure is thrown,
    // so failed lookups are counted as well.
    QStringList asked;
    // Left empty, it says that the site was reached and has no icon, which is a different outcome
    // from `fail`.
    std::optional<QUrl> answer;
    bool fail = false;
    // The `co_return` makes this a coroutine, so the exception is kept in the task and comes out
    // where the task is awaited, not at the call.
    QCoro::Task<std::optional<QUrl>> find(QUrl origin) override
    {
        asked.append(origin.toString());
        if (fail)
            throw std::runtime_error("unreachable");
        co_return answer;
    }
};

} // namespace

// In the tables of addresses below, an empty expected string means "no result": no word, nothing
// opened, or no address found in a location. The test functions turn it into the matching check.
class TestLinks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once. Test mode moves Qt's standard folders away from the user's own, and the picture
    // cache goes to a temporary folder. The site table is filled here because looking up an
    // address depends on it.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        NetworkImageLoader::instance().setCacheFolder(m_cache.path());
        Site::initSites();
    }
    // No test asks a real site for its icon; the tests of the lookup install their own finder.
    void init() { SiteIconFinder::setInstance(std::make_shared<CountingFinder>()); }
    // QTest calls `init` and `cleanup` around every data row, not just around every test function,
    // so each row starts with a finder of its own.
    void cleanup() { ProcessState::reset(); }

    void siteWordsKeepTheirOrder()
    {
        Site::initSites(); // a second fill keeps each word once
        QCOMPARE(Site::words(),
                 QStringList({"google", "openstreetmap", "apple", "bing", "here", "waze",
                              "mapquest", "mapq", "skype", "salesforce", "zoom", "live"}));
        // The table was already filled once in `initTestCase`. If the second fill added its rows
        // again, "google" would have 6 instead of 3.
        QCOMPARE(Site::db().value("google").size(), 3);
        QCOMPARE(Site::wordOf("www.mapquest.com"), QStringLiteral("mapquest"));
        QCOMPARE(Site::wordOf("mapq.st"), QStringLiteral("mapq"));
        // Any character stands before and after a word, so it counts inside a longer label.
        QCOMPARE(Site::wordOf("somewhere.example"), QStringLiteral("here"));
        QCOMPARE(Site::wordOf("example.org"), QString());
    }

    // `picture` is a name given by `linksPictureName` and `word` is the text of the link info.
    // Service sections use their own name as the word, while outside sites are grouped as "map" or
    // "conference".
    void pictureAndWordOfAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("word");
        QTest::newRow("service section in the fragment")
            << "https://corvane.example.com/vaxel.fcgi#calendar"
            << "calendar"
            << "calendar";
        // "chatroom" starts with "chat" and is accepted, so a section is recognised by how the
        // path begins and not by a whole path segment.
        QTest::newRow("section word that goes on") << "https://corvane.example.com/chatroom/12"
                                                   << "chat"
                                                   << "chat";
        QTest::newRow("wiki") << "https://www.corvane.example.com/wiki/page"
                              << "wiki"
                              << "wiki";
        QTest::newRow("service site without a section") << "https://corvane.example.com/about"
                                                        << "service mark"
                                                        << "marrowby";
        // Only the service's own hosts are its site.
        QTest::newRow("a host that merely holds the name") << "https://corvane.evil.example/x"
                                                           << "site icon"
                                                           << "";
        QTest::newRow("the name inside a longer host") << "https://mycorvane.example.com/#chat"
                                                       << "site icon"
                                                       << "";
        QTest::newRow("the name in front of a known site") << "https://corvane.zoom.us/j/1"
                                                           << "zoom"
                                                           << "conference";
        QTest::newRow("map search") << "https://maps.google.com/?q=Room%201"
                                    << "google map"
                                    << "map";
        QTest::newRow("google maps path") << "https://www.google.com/maps/place/x"
                                          << "google map"
                                          << "map";
        // Both this host and the map addresses contain the word "google", so the rows of that word
        // have to be told apart by the rest of the address.
        QTest::newRow("google meet beats the map rows") << "https://meet.google.com/abc-defg-hij"
                                                        << "meet"
                                                        << "conference";
        QTest::newRow("google without a matching row") << "https://google.com/search?q=x"
                                                       << "site icon"
                                                       << "";
        QTest::newRow("mapquest host") << "https://www.mapquest.com/directions"
                                       << "mapquest"
                                       << "map";
        QTest::newRow("mapquest short link over http") << "http://mapq.st/3xYz"
                                                       << "mapquest"
                                                       << "map";
        QTest::newRow("zoom sub-host") << "https://us02web.zoom.us/j/123"
                                       << "zoom"
                                       << "conference";
        QTest::newRow("teams personal") << "https://teams.live.com/meet/9"
                                        << "teams"
                                        << "conference";
        // "nowhere" contains the site word "here", yet no site comes out. Finding a word just
        // selects which rows to try, and one of them still has to fit the address.
        QTest::newRow("word inside a longer label") << "https://nowhere.example/x"
                                                    << "site icon"
                                                    << "";
        QTest::newRow("unknown site") << "https://example.org/page"
                                      << "site icon"
                                      << "";
        QTest::newRow("map site over http is no map") << "http://www.waze.com/ul"
                                                      << "site icon"
                                                      << "";
    }

    void pictureAndWordOfAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, picture);
        QFETCH(QString, word);
        // The braces matter: with round brackets this line would declare a function taking a QUrl
        // named `address`, and no object would be made.
        const LinkInfo info{QUrl(address)};
        QCOMPARE(linksPictureName(info), picture);
        QCOMPARE(info.text(), word);
        // The label uses the word when there is one and otherwise the text it was given.
        // "#calendar" is labelled "calendar", while example.org keeps "as written".
        QCOMPARE(Link::labelOf(QUrl(address), QStringLiteral("as written")),
                 word.isEmpty() ? QStringLiteral("as written") : word);
    }

    // `opened` is the address expected to reach the opener, and empty means that none may reach
    // it. The rows with ftp, javascript and file addresses pin down that these schemes are
    // dropped.
    void openingAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened");
        QTest::newRow("other site as it is") << "https://example.org/a?b=1"
                                             << "https://example.org/a?b=1";
        QTest::newRow("map site") << "https://maps.google.com/?q=x"
                                  << "https://maps.google.com/?q=x";
        // No session is set up in this test, so the service's own page is expected to be opened by
        // its unchanged address.
        QTest::newRow("service page, nobody signed in")
            << "https://corvane.example.com/vaxel.fcgi#files"
            << "https://corvane.example.com/vaxel.fcgi#files";
        QTest::newRow("a host that merely holds the name opens as it is")
            << "https://corvane.evil.example/x"
            << "https://corvane.evil.example/x";
        QTest::newRow("ftp opens nothing") << "ftp://files.example.org/a"
                                           << "";
        QTest::newRow("a script address opens nothing") << "javascript:alert(1)"
                                                        << "";
        QTest::newRow("a local file opens nothing") << "file:///etc/passwd"
                                                    << "";
    }

    void openingAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        // Replaces the real opener with one that keeps a list, so no browser starts. It has to be
        // in place before `goto_` runs.
        const auto opener = RecordingUrlOpener::install();
        QWidget context;
        // The task is awaited to its end, so an empty list afterwards means that nothing was
        // opened and not that it is still to come.
        await(Link::goto_(&context, QUrl(address)));
        QCOMPARE(opener->opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    }

    void tappingALinkOpensIt()
    {
        const auto opener = RecordingUrlOpener::install();
        Link link(QUrl("https://example.org/x"), QStringLiteral("example.org/x"));
        // The widget has no layout to size it, so it takes its own hint first. The click below is
        // placed at half of that height.
        link.resize(link.sizeHint());
        link.show();
        QCOMPARE(link.label(), QStringLiteral("example.org/x"));
        QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(30, link.height() / 2));
        // The opening may happen after the click has returned, so the comparison is repeated while
        // the event loop runs.
        QTRY_COMPARE(opener->opened, QList<QUrl>{QUrl("https://example.org/x")});
    }

    void locationAddresses_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("url");
        // The outer spaces are dropped and the inner ones encoded, so the query reads
        // "Room%204%2C%202nd%20floor", with the comma as %2C.
        QTest::newRow("room name") << "  Room 4, 2nd floor "
                                   << "https://maps.google.com/?q=Room%204%2C%202nd%20floor";
        // The address is picked out of the words around it and gets https in front, as it names no
        // scheme itself.
        QTest::newRow("bare www address") << "see www.example.org/room"
                                          << "https://www.example.org/room";
        QTest::newRow("http keeps its scheme") << "http://example.org/x"
                                               << "http://example.org/x";
        QTest::newRow("ftp keeps its scheme") << "ftp://files.example.org/x"
                                              << "ftp://files.example.org/x";
        // The text begins with "http" but has no "://", so those letters belong to the host name
        // and a scheme is still put before them.
        QTest::newRow("http without slashes gets https") << "httpexample.org"
                                                         << "https://httpexample.org";
        QTest::newRow("blank") << "   "
                               << "";
    }

    void locationAddresses()
    {
        QFETCH(QString, location);
        QFETCH(QString, url);
        const auto found = LocationIcon::urlOf(location);
        QCOMPARE(found.has_value(), !url.isEmpty());
        // Compared in fully encoded form, because the default text of a QUrl may show some encoded
        // characters, such as spaces, in readable form.
        if (found)
            QCOMPARE(found->toString(QUrl::FullyEncoded), url);
        // `icon` returns null exactly where `urlOf` finds nothing, so a caller must check the
        // result before using it. The icon has no parent here, hence the unique_ptr.
        const std::unique_ptr<LocationIcon> icon(LocationIcon::icon(location));
        QCOMPARE(icon != nullptr, !url.isEmpty());
    }

    // With a callback the address goes to that callback. Without one the icon can still be made,
    // but it does not take taps.
    void locationTapHandsOnItsAddress()
    {
        // Declared before the icon, because the callback holds a reference to it and must not
        // outlive it.
        QUrl tapped;
        std::unique_ptr<LocationIcon> icon(
            LocationIcon::icon(QStringLiteral("Main hall"), [&](const QUrl &u) { tapped = u; }));
        icon->show();
        QCOMPARE(icon->size(), QSize(36, 36));
        // (18, 18) is the centre of the 36 x 36 icon checked just above.
        QTest::mouseClick(icon.get(), Qt::LeftButton, {}, QPoint(18, 18));
        QTRY_COMPARE(tapped, QUrl("https://maps.google.com/?q=Main%20hall"));
        std::unique_ptr<LocationIcon> inert(LocationIcon::icon(QStringLiteral("Main hall")));
        QVERIFY(!inert->tappable());
    }

    void iconCandidatesOfAPage_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("urls");
        // The expected order is 48, 64, the icon without a size, then 16. Icons that are large
        // enough come first, the smallest of them leading, an unknown size comes next, and one
        // that is too small comes last. The links also use double, single and no quotes around
        // their values.
        QTest::newRow("sizes ranked for a small picture")
            << R"(<html><head><link rel="icon" href="/i16.png" sizes="16x16">)"
               R"(<link rel='icon' href='/i48.png' sizes='48x48'><link rel=icon href=/i64.png sizes=64x64>)"
               R"(<link rel="shortcut icon" href="/fav.ico"></head>)"
            << QStringList{"https://site.example/i48.png", "https://site.example/i64.png",
                           "https://site.example/fav.ico", "https://site.example/i16.png"};
        // The touch icon names no size and still comes before the one of 32. Both addresses are
        // relative, so they resolve against "/dir/page" and end up under "/dir/".
        QTest::newRow("apple touch icon counts as large")
            << R"(<link rel="apple-touch-icon" href="touch.png"><link rel="icon" href="a.png" sizes="32x32">)"
            << QStringList{"https://site.example/dir/touch.png", "https://site.example/dir/a.png"};
        // The last link would be a valid icon, but it follows the closing head tag and is
        // therefore not read.
        QTest::newRow("vector, mask, other schemes and body links are left out")
            << R"(<link rel="icon" type="image/svg+xml" href="/v.svg"><link rel="mask-icon" href="/m.png">)"
               R"(<link rel="icon" href="javascript:x"><link rel="icon" href="data:image/png;base64,AA">)"
               R"(</head><body><link rel="icon" href="/late.png">)"
            << QStringList{};
        // The base element replaces the page's own address when "f.png" is resolved, and "&amp;"
        // is decoded before the address is built.
        QTest::newRow("base address and escaped ampersand")
            << R"(<base href="https://cdn.example/s/"><link rel="icon" href="f.png?a=1&amp;b=2">)"
            << QStringList{"https://cdn.example/s/f.png?a=1&b=2"};
    }

    void iconCandidatesOfAPage()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, urls);
        QStringList found;
        // `candidates` works on bytes and the page's address alone, so the ranking is tested
        // without a server or a finder object.
        for (const auto &candidate :
             WebSiteIconFinder::candidates(html.toUtf8(), QUrl("https://site.example/dir/page")))
            found.append(candidate.url.toString());
        QCOMPARE(found, urls);
    }

    // The first icon on the page answers "not found", so the finder has to go on to the second.
    // This shows that a candidate is really loaded before it is returned. The page also tries to
    // set a cookie, which must not come back in later requests.
    void finderAsksTheSiteWithoutCookies()
    {
        FakeService site;
        site.answerPath("/", FakeReply::text(R"(<head><link rel="icon" href="/broken.png">)"
                                             R"(<link rel="icon" href="/good.png"></head>)")
                                 .withHeader("Set-Cookie", "track=1"));
        site.answerPath("/broken.png", FakeReply::notFound());
        site.answerPath("/good.png",
                        FakeReply::text(linksPng()).withHeader("Content-Type", "image/png"));
        WebSiteIconFinder finder;
        const auto found = await(finder.find(site.baseUrl()));
        QCOMPARE(found, std::optional(site.url("/good.png")));
        // The list holds the request for the page as well as those for the pictures. A cookie kept
        // from the first reply would show up in the ones after it.
        for (const auto &request : site.requests())
            QVERIFY2(request.header("cookie").isEmpty(), qPrintable(request.path));
        // The picture is held for the views.
        QVERIFY(NetworkImageLoader::instance().cachedImage(site.url("/good.png")));
    }

    // In all three rows the page yields no icon link, either because it has none or because it
    // answers "not found". What decides the outcome is then whether "/favicon.ico" exists.
    void finderFallsBackToTheSiteIcon_data()
    {
        QTest::addColumn<bool>("pageAnswers");
        QTest::addColumn<bool>("iconExists");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("page without icons, favicon there") << true << true << "favicon";
        QTest::newRow("page without icons, no favicon") << true << false << "none";
        QTest::newRow("no page, favicon there") << false << true << "favicon";
    }

    void finderFallsBackToTheSiteIcon()
    {
        QFETCH(bool, pageAnswers);
        QFETCH(bool, iconExists);
        QFETCH(QString, outcome);
        FakeService site;
        // A "not found" is still an answer from the site, so the lookup goes on. A site that
        // cannot be reached at all is the subject of the next test.
        site.answerPath("/", pageAnswers ? FakeReply::text("<html><head></head></html>")
                                         : FakeReply::notFound());
        if (iconExists)
            site.answerPath("/favicon.ico", FakeReply::text(linksPng()));
        WebSiteIconFinder finder;
        const auto found = await(finder.find(site.baseUrl()));
        if (outcome == QLatin1String("favicon"))
            QCOMPARE(found, std::optional(site.url("/favicon.ico")));
        else
            QCOMPARE(found, std::nullopt);
    }

    // An unreachable site must end in an exception and not in an empty result. The icon view
    // depends on this difference: it remembers "no icon" but asks again after a failure.
    void finderFailsForASiteThatAnswersNothing()
    {
        const ClosedPort closed;
        QVERIFY(!closed.url().isEmpty());
        WebSiteIconFinder finder;
        QVERIFY_THROWS_EXCEPTION(std::exception, await(finder.find(closed.url())));
    }

    void picturesAreCappedInSize()
    {
        FakeService site;
        site.answerPath("/huge.png", FakeReply::text(QByteArray(3000, 'x')));
        OutsideFetch fetch;
        OutsideFetch::Limits limits;
        // The picture has 3000 bytes against a limit of 1000. The expected body is empty, so an
        // answer that is too long is dropped whole and not cut to its first 1000 bytes.
        limits.maxBytes = 1000;
        const auto answer = await(fetch.get(site.url("/huge.png"), limits));
        QVERIFY(!answer.ok());
        QVERIFY(answer.body.isEmpty());
        // For a local file even `answered` is false, so the request is turned down by its scheme
        // before the size limit plays any part.
        const auto refused = await(fetch.get(QUrl("file:///etc/hostname"), limits));
        QVERIFY(!refused.answered);
    }

    // "/a" and "/b?c=1" differ in path and query but share their origin, so the second icon has to
    // use what the first one found.
    void linkIconLooksEachOriginUpOnce()
    {
        FakeService site;
        site.answerPath("/icon.png", FakeReply::text(linksPng(Qt::blue)));
        auto finder = std::make_shared<CountingFinder>();
        finder->answer = site.url("/icon.png");
        // The test keeps its own pointer to the finder as well, so it can read `asked` after the
        // icons have used it.
        SiteIconFinder::setInstance(finder);

        LinkIcon first(site.url("/a"));
        QTRY_VERIFY(first.showsSiteIcon());
        LinkIcon second(site.url("/b?c=1"));
        // Checked without waiting: the address is known as soon as the second icon is made,
        // because it comes from the cache. The picture may still take a moment, so the next line
        // waits for it.
        QCOMPARE(second.iconAddress(), std::optional(site.url("/icon.png")));
        QTRY_VERIFY(second.showsSiteIcon());
        // One entry for two icons. The trailing slash is stripped because an origin is written
        // without one.
        QCOMPARE(finder->asked, QStringList{site.baseUrl().toString(QUrl::StripTrailingSlash)});
        QCOMPARE(first.sizeHint(), QSize(20, 20));
    }

    // "No icon" is a result worth keeping, so a second address on the same site asks nothing. A
    // failure may pass, so it leaves no entry and the next icon tries again.
    void siteWithoutIconIsRememberedAndAFailureIsNot()
    {
        auto finder = std::make_shared<CountingFinder>();
        SiteIconFinder::setInstance(finder);
        {
            // The block destroys the icon before the next one is made, so what `again` knows can
            // come from the shared cache and not from a view that is still alive.
            LinkIcon none(QUrl("https://plain.example/x"));
            QTRY_VERIFY(LinkIcon::cache().contains("https://plain.example"));
        }
        LinkIcon again(QUrl("https://plain.example/y"));
        QCOMPARE(finder->asked.size(), 1);
        QVERIFY(!again.iconAddress());

        finder->fail = true;
        {
            LinkIcon failed(QUrl("https://down.example/x"));
            // The count goes on from the first half: one lookup for plain.example, the second for
            // down.example, and the retry below makes it three.
            QTRY_COMPARE(finder->asked.size(), 2);
        }
        // The failure may be handled a little after the finder was asked. The pause gives a
        // wrongly stored entry time to appear before the cache is checked.
        QTest::qWait(20);
        QVERIFY(!LinkIcon::cache().contains("https://down.example"));
        LinkIcon retry(QUrl("https://down.example/y"));
        QTRY_COMPARE(finder->asked.size(), 3);
    }

    void otherSchemesLookNothingUp()
    {
        auto finder = std::make_shared<CountingFinder>();
        SiteIconFinder::setInstance(finder);
        LinkIcon ftp(QUrl("ftp://files.example.org/x"));
        QCOMPARE(LinkIcon::originOf(QUrl("ftp://files.example.org/x")), QString());
        // The origin keeps the scheme, the host and a port that is written out, and drops the
        // path, the query and the fragment. It is also the form of the cache's keys.
        QCOMPARE(LinkIcon::originOf(QUrl("https://a.example:8443/p?q#f")),
                 QStringLiteral("https://a.example:8443"));
        // Waits before checking that nothing happened, so a lookup that starts late would still be
        // noticed.
        QTest::qWait(20);
        QVERIFY(finder->asked.isEmpty());
        QVERIFY(!ftp.showsSiteIcon());
    }

private:
    // Lives as long as the test object, because the image loader writes into it during the tests.
    // The folder is removed when the object is destroyed.
    QTemporaryDir m_cache;
};

CORVANE_TEST_MAIN(TestLinks)
#include "tst_links.moc"
