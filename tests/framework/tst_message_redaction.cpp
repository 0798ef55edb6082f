#include "framework/message_redaction.h"

#include <QStringList>
#include <QTest>

#include "test_registry.h"

namespace {

// What reached the handler in place before the scopes.
QStringList redactionHeard;

void redactionCapture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    redactionHeard << message;
}

} // namespace

// Texts kept out of the toolkit's console messages while a scope lives.
class TestMessageRedaction : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        redactionHeard.clear();
        m_previous = qInstallMessageHandler(&redactionCapture);
    }
    void cleanup() { qInstallMessageHandler(m_previous); }

    void secretsAreReplaced_data()
    {
        QTest::addColumn<QStringList>("secrets");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("heard");
        QTest::newRow("query") << QStringList{"token=t0k&x=1"}
                               << "Unable to launch 'https://a.test/p?token=t0k&x=1'"
                               << "Unable to launch 'https://a.test/p?...'";
        QTest::newRow("twice, longest first")
            << QStringList{"t0k", "token=t0k"} << "token=t0k and t0k"
            << "... and ...";
        QTest::newRow("nothing secret") << QStringList{"t0k"} << "all well"
                                        << "all well";
        QTest::newRow("empty secret ignored") << QStringList{QString()} << "all well"
                                              << "all well";
    }
    void secretsAreReplaced()
    {
        QFETCH(QStringList, secrets);
        QFETCH(QString, message);
        {
            const MessageRedaction scope(secrets, QStringLiteral("..."));
            qWarning("%s", qPrintable(message));
        }
        qWarning("%s", qPrintable(message));
        QCOMPARE(redactionHeard.size(), 2);
        QTEST(redactionHeard[0], "heard");
        // Once the scope has ended, messages pass as they are.
        QCOMPARE(redactionHeard[1], message);
    }

    // An inner scope adds its secrets to the outer one's; each end restores what it found.
    void scopesNest()
    {
        {
            const MessageRedaction outer({QStringLiteral("alpha")}, QStringLiteral("#"));
            {
                const MessageRedaction inner({QStringLiteral("beta")}, QStringLiteral("*"));
                qWarning("alpha beta");
            }
            qWarning("alpha beta");
        }
        qWarning("alpha beta");
        QCOMPARE(redactionHeard, (QStringList{"# *", "# beta", "alpha beta"}));
    }

private:
    QtMessageHandler m_previous = nullptr;
};

CORVANE_TEST_GUILESS_MAIN(TestMessageRedaction)
#include "tst_message_redaction.moc"
