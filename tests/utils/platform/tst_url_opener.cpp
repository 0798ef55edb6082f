#include "utils/platform/url_opener.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "test_registry.h"

namespace {

QStringList openerHeard;

void openerCapture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    openerHeard << message;
}

// Sets an environment variable (or removes it, for a null value) until the end of the scope.
class OpenerEnv
{
public:
    OpenerEnv(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~OpenerEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

// The desktop's opener hands a signed-in address to the toolkit without letting the toolkit
// print its session token.
class TestUrlOpener : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With no browser to be found, opening fails; the toolkit's complaint names the page but
    // not the query that carries the token.
    void noBrowserPrintsNoToken()
    {
        QTemporaryDir empty;
        const OpenerEnv path("PATH", QFile::encodeName(empty.path()));
        const OpenerEnv browser("BROWSER", QByteArray());
        const OpenerEnv defaultBrowser("DEFAULT_BROWSER", QByteArray());
        const QUrl url(QStringLiteral("https://corvane.example/app/api/from-app?token=s3cret%2Bt0k"
                                      "&loginname=ann&redirect=https%3A%2F%2Fcorvane.example%2Fx"));
        openerHeard.clear();
        const QtMessageHandler previous = qInstallMessageHandler(&openerCapture);
        const bool opened = UrlOpener::openQuietly(url);
        qInstallMessageHandler(previous);
        QVERIFY(!opened);
        QVERIFY(!openerHeard.isEmpty());
        for (const QString &message : std::as_const(openerHeard)) {
            QVERIFY2(!message.contains(QLatin1String("s3cret")), qPrintable(message));
            QVERIFY2(!message.contains(QLatin1String("loginname")), qPrintable(message));
            // Reading the address for its secrets raises no warnings of its own.
            QVERIFY2(!message.startsWith(QLatin1String("QUrl")), qPrintable(message));
        }
        QVERIFY(openerHeard.join(QLatin1Char('\n')).contains(QLatin1String("corvane.example")));
    }
};

CORVANE_TEST_MAIN(TestUrlOpener)
#include "tst_url_opener.moc"
