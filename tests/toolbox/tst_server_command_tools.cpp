#include "pages/toolbox/debug_tools/example_page.h"
#include "pages/toolbox/thrumlet/example_page.h"
#include "support/fake_service.h"
#include "support/json_print.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/extensions/date_time_ex.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/pill_box_radio.h"
#include "widgets/general/text/styled_text.h"

#include <QTest>

#include "test_registry.h"

using namespace std::chrono_literals;

namespace {

// The gateway test's commands in each batch that carries any (the client's own commands of the
// same moment may travel with them).
QList<QStringList> toolBatches(const FakeService &service)
{
    const QStringList tools{"calendar.events.get", "unknown.get"};
    QList<QStringList> batches;
    for (const GatewayBatch &batch : service.gatewayBatches()) {
        QStringList names;
        for (const QString &name : batch.commandNames()) {
            if (tools.contains(name))
                names << name;
        }
        if (!names.isEmpty())
            batches << names;
    }
    return batches;
}

} // namespace

// The gateway test and the command delays: what they send, and what they show of it.
class TestServerCommandTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void predefinedCommandsAreFixedAtOpening()
    {
        const QDateTime now(QDate(2026, 12, 15), QTime(15, 30, 12, 250));
        const auto commands = toolbox::thrumlet::ExamplePage::predefinedCommands(now);
        QCOMPARE(commands.size(), 3);
        QCOMPARE(commands[0].first, QStringLiteral("calendar.events.get"));
        QCOMPARE(
            commands[0].second,
            (Json{{"type", "home"},
                  {"dates", Json::array({QDateTime(now.date(), QTime(0, 0)).toMSecsSinceEpoch(),
                                         DateTimeEx::endOfDay(now).toMSecsSinceEpoch()})},
                  {"rsvp", false},
                  {"compliance", false}}));
        QCOMPARE(commands[1].first, QStringLiteral("clientdb.online.get"));
        QCOMPARE(commands[1].second,
                 (Json{{"order", true}, {"from", now.toMSecsSinceEpoch() - 60000}}));
        QCOMPARE(commands[2],
                 (toolbox::thrumlet::ExamplePage::Command{"unknown.get", Json::object()}));
    }

    // Two "calendar.events.get" and one "unknown.get" go out in one batch of three; "Active"
    // counts them until their answers (one an error) are in.
    void sendQueuesOneBatch()
    {
        SessionFixture f;
        f.scriptSignIn();
        f.service.answerGateway("calendar.events.get",
                                GatewayAnswer::json({{"events", Json::array()}}));
        f.service.answerGateway("unknown.get", GatewayAnswer::error("Unknown-command"));
        f.start();
        QCOMPARE(f.signIn(), std::nullopt);
        f.service.clearRequests();

        toolbox::thrumlet::ExamplePage page;
        page.show();
        QTRY_COMPARE(page.entriesText()->text(), QStringLiteral("Entries: 0"));
        QVERIFY(page.sendButton()->isHidden());
        page.enqueue("calendar.events.get");
        page.enqueue("calendar.events.get");
        page.enqueue("unknown.get");
        QTRY_COMPARE(page.entriesText()->text(), QStringLiteral("Entries: 3"));
        QVERIFY(page.sendButton()->isVisible());

        page.send();
        // No answer can come before the event loop runs again.
        QCOMPARE(page.activeCount(), 3);
        page.watcher().flush();
        QCOMPARE(page.activeText()->text(), QStringLiteral("Active: 3"));
        QCOMPARE(page.entriesText()->text(), QStringLiteral("Entries: 0"));
        QVERIFY(page.sendButton()->isHidden());
        QVERIFY(page.activeText()->isVisible());
        QTRY_COMPARE(page.activeCount(), 0);
        QTRY_VERIFY(page.activeText()->isHidden());
        QCOMPARE(
            toolBatches(f.service),
            (QList<QStringList>{{"calendar.events.get", "calendar.events.get", "unknown.get"}}));
    }

    // Without a session every command fails at once; the markers still go.
    void sendWithoutSession()
    {
        SessionFixture f;
        f.start();
        toolbox::thrumlet::ExamplePage page;
        page.enqueue("clientdb.online.get");
        page.send();
        QTRY_COMPARE(page.activeCount(), 0);
        QVERIFY(f.service.gatewayBatches().isEmpty());
    }

    // The delays list holds "Default" and then every command name in order of first use, and
    // follows the client while it is open; "Default" at 5 s holds every single command
    // without a hold of its own, and "Off" lifts it.
    void delaysFollowTheCommandSettings()
    {
        SessionFixture f;
        f.service.answerCommand("b.get", FakeReply::apiSuccess(1));
        f.service.answerCommand("a.get", FakeReply::apiSuccess(2));
        Corvane &client = f.start();
        CorvaneTransport &transport = client.transport();
        QList<std::chrono::microseconds> holds;
        transport.setHoldWait([&holds](std::chrono::microseconds left) -> QCoro::Task<> {
            holds << left;
            co_return;
        });

        toolbox::debug_tools::ExamplePage page(&client);
        page.show();
        QTRY_COMPARE(page.listedNames(), transport.commandNames());
        const qsizetype before = page.listedNames().size();
        QCOMPARE(page.listedNames().first(), QString());

        await(client.send("b.get"));
        await(client.send("a.get"));
        await(client.send("b.get"));
        QTRY_COMPARE(page.listedNames().size(), before + 2);
        QCOMPARE(page.listedNames().mid(before), (QStringList{"b.get", "a.get"}));
        QVERIFY(holds.isEmpty());

        // The chips of "Default": "Off" on; a tap on "5s" holds the next command.
        QList<PillBoxRadioBase *> chips = page.chipsOf(QString());
        QStringList labels;
        for (PillBoxRadioBase *chip : chips)
            labels << chip->textLabel()->text();
        QCOMPARE(labels, (QStringList{"Off", "5s", "10s", "30s", "1m 0s", "2m 0s"}));
        QCOMPARE(chips[0]->state(), PillBoxState::on);
        QTest::mouseClick(chips[1], Qt::LeftButton);
        QCOMPARE(transport.getCommandInfo(QString()).delay,
                 std::optional(std::chrono::microseconds(5s)));
        QTRY_COMPARE(chips[1]->state(), PillBoxState::on);
        QCOMPARE(chips[0]->state(), PillBoxState::off);
        await(client.send("a.get"));
        QCOMPARE(holds.size(), 1);
        QVERIFY(holds[0] > 4s && holds[0] <= 5s);

        // "Off" stores the entry without a hold.
        QTest::mouseClick(chips[0], Qt::LeftButton);
        QCOMPARE(transport.getCommandInfo(QString()).delay, std::nullopt);
        await(client.send("a.get"));
        QCOMPARE(holds.size(), 1);
        QTRY_COMPARE(chips[0]->state(), PillBoxState::on);
    }
};

CORVANE_TEST_MAIN(TestServerCommandTools)
#include "tst_server_command_tools.moc"
