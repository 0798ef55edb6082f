/*
 * Feeds person records to PersonaAvatar::fromRecord and compares the small (18x18) and large
 * (80x80) picture addresses it works out. The result depends on the ServiceConfig base address,
 * web address and domain, which are shared by the whole process. init() therefore sets them before
 * each data row, and the port test overrides them for its own row only. Accepted records must give
 * both addresses, refused ones neither. The fixed default addresses are checked last.
 */
#include "support/process_state.h"
#include "utils/corvane/persona_avatar.h"
#include "utils/service_config.h"

#include "test_metatypes.h"
#include "test_registry.h"
#include <QTest>

// The picture addresses of a person record, under the real service's address layout.
class TestPersonaAvatar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        ServiceConfig::setBaseUrl(QUrl(QStringLiteral("https://www.corvane.example")));
        ServiceConfig::setWebUrl(QUrl(QStringLiteral("https://www.corvane.example")));
        ServiceConfig::setDomain(QStringLiteral("corvane.example"));
    }
    void cleanupTestCase() { ProcessState::reset(); }

    void addresses_data()
    {
        QTest::addColumn<Json>("record");
        QTest::addColumn<QString>("small");
        QTest::addColumn<QString>("large");
        const QString base = QStringLiteral("https://www.corvane.example");
        QTest::newRow("no picture") << Json::object() << base + "/images/Avatar_Default-18x18.gif"
                                    << base + "/images/Avatar_Default.gif";
        // The address comes in under "url" alone, and the small one is worked out from its 80x80
        // size.
        QTest::newRow("e-mail marker")
            << Json{{"url", "https://www.corvane.example/images/Avatar-Email-80x80.png"}}
            << base + "/images/Avatar-Email-18x18png" << base + "/images/Avatar-Email-80x80png";
        // A size already in the path is swapped, not added to: 12-80x80.jpg becomes 12-18x18.jpg
        // for the small picture and stays as it is for the large one.
        QTest::newRow("sized path")
            << Json{{"avatar", "/upload/p/12-80x80.jpg"}} << base + "/upload/p/12-18x18.jpg"
            << base + "/upload/p/12-80x80.jpg";
        // The record names the bare domain, yet both results are on the www host of the base
        // address. A small address alone is enough to get the large one, 7-18x18.gif giving
        // 7-80x80.gif.
        QTest::newRow("full address on the service")
            << Json{{"surl", "https://corvane.example/upload/p/7-18x18.gif"}}
            << base + "/upload/p/7-18x18.gif" << base + "/upload/p/7-80x80.gif";
        // With both keys present "avatar" wins, so b.png never shows up. A path without a size
        // gets one in front of its extension: a.png becomes a-18x18.png.
        QTest::newRow("avatar before url")
            << Json{{"avatar", "/upload/a.png"}, {"url", "/upload/b.png"}}
            << base + "/upload/a-18x18.png" << base + "/upload/a-80x80.png";
        // "ext" brings its own dot and is put after the size: 12 plus -18x18 plus .jpeg.
        QTest::newRow("no extension takes ext")
            << Json{{"avatar", "/upload/p/12"}, {"ext", ".jpeg"}}
            << base + "/upload/p/12-18x18.jpeg" << base + "/upload/p/12-80x80.jpeg";
        QTest::newRow("no extension, no ext")
            << Json{{"avatar", "/upload/p/12"}} << base + "/upload/p/12-18x18.png"
            << base + "/upload/p/12-80x80.png";
        // The large default picture has no size in its name, so -80x80 is dropped here where other
        // pictures keep it.
        QTest::newRow("sized default")
            << Json{{"avatar", "/images/Avatar_Default-80x80.png"}}
            << base + "/images/Avatar_Default-18x18.png" << base + "/images/Avatar_Default.png";
        // The leading part up to and including the corvane_up folder goes, leaving /p/3.png, and
        // only then is the size put in.
        QTest::newRow("site folder stripped") << Json{{"avatar", "/files/corvane_up/p/3.png"}}
                                              << base + "/p/3-18x18.png" << base + "/p/3-80x80.png";
        // Another host's address does not fit the pattern: the default picture path.
        QTest::newRow("other host")
            << Json{{"avatar", "https://elsewhere.example/p/3.png"}}
            << base + "/images/Avatar_Default-18x18.png" << base + "/images/Avatar_Default.png";
    }

    void addresses()
    {
        QFETCH(Json, record);
        QFETCH(QString, small);
        QFETCH(QString, large);
        const auto avatar = PersonaAvatar::fromRecord(record);
        // Both must be present before they are dereferenced below; a failed QVERIFY leaves the
        // function at once.
        QVERIFY(avatar.small && avatar.large);
        QCOMPARE(avatar.small->toString(), small);
        QCOMPARE(avatar.large->toString(), large);
    }

    // Paths that would leave the base host give no avatar, so the defaults show.
    void refusedPaths_data()
    {
        QTest::addColumn<Json>("record");
        QTest::newRow("user part") << Json{{"avatar", "@evil/x.png"}};
        QTest::newRow("host glued on") << Json{{"avatar", "evil/x.png"}};
        QTest::newRow("port") << Json{{"avatar", ":8080/x.png"}};
        // A reference that starts with two slashes names a host, so evil would be read as the
        // server and not as a folder.
        QTest::newRow("double slash") << Json{{"avatar", "//evil/x.png"}};
        // The doubled backslash is one character in the string. Browsers treat it like a slash in
        // web addresses, which makes this the same case as the row above.
        QTest::newRow("backslash") << Json{{"avatar", "/\\evil/x.png"}};
        QTest::newRow("stripped to nothing") << Json{{"avatar", "/up/corvane-files/x.png"}};
        QTest::newRow("other scheme") << Json{{"avatar", "javascript:alert(1)"}};
    }

    void refusedPaths()
    {
        QFETCH(Json, record);
        const auto avatar = PersonaAvatar::fromRecord(record);
        // Small and large are checked apart, so a record that lost only one of them would still
        // fail.
        QVERIFY(!avatar.small);
        QVERIFY(!avatar.large);
    }

    // A service on a port of its own: the picture addresses the client works out carry the
    // port, and read back from a stored record they name the same pictures. A picture on
    // another port of the host is another site's: the default picture.
    void storedAddressesOnAPort_data()
    {
        QTest::addColumn<Json>("record");
        QTest::addColumn<QString>("large");
        const QString base = QStringLiteral("http://127.0.0.1:4711");
        QTest::newRow("path from the service")
            << Json{{"avatar", "/images/people/17.png"}} << base + "/images/people/17-80x80.png";
        QTest::newRow("stored address")
            << Json{{"url", toStd(base + "/images/people/17-80x80.png")},
                    {"surl", toStd(base + "/images/people/17-18x18.png")}}
            << base + "/images/people/17-80x80.png";
        // The large address has to be derived: the 18x18 in the stored one becomes 80x80, with
        // port 4711 kept.
        QTest::newRow("stored small address only")
            << Json{{"surl", toStd(base + "/images/people/17-18x18.png")}}
            << base + "/images/people/17-80x80.png";
        QTest::newRow("another port")
            << Json{{"url", "http://127.0.0.1:9999/images/people/17-80x80.png"}}
            << base + "/images/Avatar_Default.png";
    }
    void storedAddressesOnAPort()
    {
        QFETCH(Json, record);
        QFETCH(QString, large);
        ServiceConfig::setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:4711")));
        ServiceConfig::setWebUrl(QUrl(QStringLiteral("http://127.0.0.1:4711")));
        // The domain is given without the port, while the base and web addresses above carry it.
        ServiceConfig::setDomain(QStringLiteral("127.0.0.1"));
        const auto avatar = PersonaAvatar::fromRecord(record);
        QVERIFY(avatar.large && avatar.small);
        QCOMPARE(avatar.large->toString(), large);
        // What is stored of them reads back to the same pictures.
        const auto again = PersonaAvatar::fromRecord(Json{
            {"url", toStd(avatar.large->toString())}, {"surl", toStd(avatar.small->toString())}});
        // Compares the whole avatar, so the small address must survive the round trip too. In the
        // "another port" row it is the default pictures that are stored and read back.
        QCOMPARE(again, avatar);
    }

    void defaults()
    {
        // The defaults mix formats, a png for the large and a gif for the small. fromRecord
        // differs from that: an empty record gives two gifs and another host's address two pngs.
        QCOMPARE(PersonaAvatar::defaultAvatarUri().toString(),
                 QStringLiteral("https://www.corvane.example/images/Avatar_Default.png"));
        QCOMPARE(PersonaAvatar::defaultSmallAvatarUri().toString(),
                 QStringLiteral("https://www.corvane.example/images/Avatar_Default-18x18.gif"));
    }
};

CORVANE_TEST_GUILESS_MAIN(TestPersonaAvatar)
#include "tst_persona_avatar.moc"
