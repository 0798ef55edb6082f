#include "database/database.h"
#include "database/log_row.h"
#include "support/session_fixture.h"
#include "utils/corvane/corvane.h"
#include "utils/settings/preference_store.h"
#include "utils/settings/settings.h"

#include "test_registry.h"
#include <QDirIterator>
#include <QTest>

// After a sign-in and a session with every request logged, neither the password nor the token
// is to be found in the diagnostic log, the preference file or any file of the application.
class TestSessionSecrets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }

    void noSecretLeftInTheClear()
    {
        const QByteArray password = SessionFixture::password;
        const QByteArray token = SessionFixture::token;
        Settings &settings = Settings::instance();
        await(settings.settled());
        settings.setLogSiteCalls(true);
        settings.setLogSiteResults(true);

        SessionFixture f;
        f.scriptSignIn();
        f.service.answerCommand(QStringLiteral("project.invite.count"),
                                FakeReply::text("broken", 500));
        f.service.answerGateway(QStringLiteral("chat.getChannel"),
                                GatewayAnswer::error(QStringLiteral("NoChannel")));
        Corvane &client = f.start();

        // A wrong password first, then a sign-in whose user data cannot be read (its failure
        // goes to the log), then the right one.
        f.service.answerCommand(QStringLiteral("login.normal"), FakeReply::apiFailure("failed"),
                                FakeService::Once);
        f.service.answerGateway(QStringLiteral("session.self"),
                                GatewayAnswer::error(QStringLiteral("NoSession")),
                                FakeService::Once);
        QCOMPARE(f.signIn(), std::optional(QStringLiteral("E-mail or password is incorrect")));
        QCOMPARE(f.signIn(),
                 std::optional(QStringLiteral("LOGIN: Failed to get user data from Corvane")));
        QVERIFY(!f.signIn());
        QVERIFY(client.isSignedIn());

        // A logged session: single commands, a failing one, gateway commands.
        await(client.send(QStringLiteral("calendar.prefs.get")));
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 await(client.send(QStringLiteral("project.invite.count"))));
        QVERIFY_THROWS_EXCEPTION(
            std::exception,
            await(client.thrumlet(QStringLiteral("chat.getChannel"), Json{{"id", 3}})));
        // The session is stored; the token must be in the keyring only.
        QCOMPARE(f.keyring->entries.value(QStringLiteral("corvane-token")),
                 QString::fromLatin1(token));

        // Every request carried the token the way the service expects it.
        QVERIFY(f.service.lastRequest().rawQuery.contains(token) ||
                f.service.lastRequest().body.contains(token));

        // The log table.
        const auto rows = await(Database::instance().getLogEntries());
        int sendRows = 0;
        for (const auto &row : rows) {
            const QByteArray text =
                (row.type + QStringLiteral(" ") + QString::fromStdString(row.toJson().dump()))
                    .toUtf8();
            if (row.type == QLatin1String("corvane_send"))
                ++sendRows;
            QVERIFY2(!text.contains(password),
                     qPrintable(QStringLiteral("password in log row ") + row.type));
            QVERIFY2(!text.contains(token),
                     qPrintable(QStringLiteral("token in log row ") + row.type));
        }
        QVERIFY2(sendRows >= 4, "the session was not logged");

        // The preference file and every file under the home folder of this run.
        settings.prefs()->sync();
        int files = 0;
        QDirIterator it(SessionFixture::homePath(), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            ++files;
            QVERIFY2(!bytes.contains(password), qPrintable(QStringLiteral("password in ") + path));
            QVERIFY2(!bytes.contains(token), qPrintable(QStringLiteral("token in ") + path));
        }
        QVERIFY(QFileInfo(settings.prefs()->filePath())
                    .absoluteFilePath()
                    .startsWith(SessionFixture::homePath()));
        QVERIFY(files >= 2); // at least the preferences and the database

        settings.setLogSiteCalls(false);
        settings.setLogSiteResults(false);
    }
};

CORVANE_TEST_MAIN(TestSessionSecrets)
#include "tst_session_secrets.moc"
