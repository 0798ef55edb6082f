/*
 * Checks the option drawers of meeting and memo pages against a fake calendar service: which rows
 * show and react, and what each entry saves, opens, deletes or copies. menuEvent() builds an event
 * as JSON, CalendarRig::load() turns it into a CalendarEvent, and MenuHost provides that event to
 * a drawer in a shown window. Tests then click rows and follow the effect in the sent commands,
 * the top dialog, the message bar or the event itself. An event whose changes go to the service
 * has to be added to the rig's calendar as well as loaded. A new rig is made for each test.
 */
#include "support/answering_pickers.h"
#include "support/process_state.h"
#include "utils/corvane/calendar_rig.h"
#include "utils/event_links.h"
#include "utils/service_config.h"
#include "widgets/dialogs/alert_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/duration_dialog.h"
#include "widgets/dialogs/message_bar.h"
#include "widgets/dialogs/not_saved_notices.h"
#include "widgets/dialogs/site_url_dialog.h"
#include "widgets/events/meeting_options_menu.h"
#include "widgets/events/memo_options_menu.h"
#include "widgets/events/version_line.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

#include "test_registry.h"

namespace {

// This number comes back in the expected texts, as in "plannerid=12", "calendar-p-12" and "Meeting
// 12", so they change together with it.
constexpr qint64 menuEventId = 12;

// A window with the event provided to the drawer in it, as an event page provides it.
struct MenuHost
{
    QWidget window;
    EventOptionsMenu *menu = nullptr;

    // The event is provided before the drawer is made, so the drawer can find it from its parent.
    // Only the raw pointer is handed over here, so the caller keeps its shared pointer for as long
    // as the host lives. The onCopy callback is used for memos only.
    MenuHost(const QSharedPointer<CalendarEvent> &event, bool memo,
             MemoOptionsMenu::OnCopy onCopy = {})
    {
        window.resize(640, 600);
        Provider::provide(&window, event.data());
        if (memo)
            menu = new MemoOptionsMenu(std::move(onCopy), &window);
        else
            menu = new MeetingOptionsMenu(&window);
        menu->setGeometry(440, 0, 200, 600);
        window.show();
        // Flushing the watcher here lets tests look up rows right after construction, without
        // waiting for the event loop.
        menu->watcher().flush();
    }

    QWidget *topDialog() const
    {
        DialogHost *host = DialogHost::of(&window);
        return host ? host->topDialog() : nullptr;
    }
};

// How a row stands: "-" absent, "off" shown without reaction, "on" working.
QString menuRowState(const EventOptionsMenu &menu, const QString &label)
{
    // A row with a check box is judged by whether the box is enabled, and other rows by whether
    // they can be tapped. A row that is neither kind counts as "off", so an unexpected widget
    // shows up as a mismatch and not as a working row.
    QWidget *row = menu.row(label);
    if (!row)
        return QStringLiteral("-");
    if (auto *box = row->findChild<QCheckBox *>())
        return box->isEnabled() ? QStringLiteral("on") : QStringLiteral("off");
    auto *entry = qobject_cast<InkWell *>(row);
    return entry && entry->tappable() ? QStringLiteral("on") : QStringLiteral("off");
}

// Builds an event of 45 minutes from 09:00 on the 10th. The three flags are independent, so each
// combination in rows_data() can be made from them.
Json menuEvent(bool memo, bool mayEdit, bool project)
{
    const QDateTime start = CalendarRig::at(10, 9);
    Json event;
    if (memo) {
        event =
            FakeCalendar::memo(menuEventId, start, QStringLiteral("Buy"), QStringLiteral("milk"));
        event["endtime"] = start.addSecs(45 * 60).toMSecsSinceEpoch();
        // A memo is made read-only by replacing its actors with somebody else alone. A meeting
        // keeps the current user among its actors and differs in the last number, 100 for an
        // editor and 50 otherwise.
        if (!mayEdit)
            event["actors"] =
                Json::array({Json{{"actorid", "p-23"}, {"state", 100}, {"involvement", 100}}});
    } else {
        event = FakeCalendar::meeting(menuEventId, start, start.addSecs(45 * 60),
                                      {{FakeCalendar::me, 100, mayEdit ? 100 : 50}});
    }
    if (project) {
        event["projectid"] = 7;
        event["projectname"] = "Garden";
    }
    return event;
}

} // namespace

// The side drawers of the meeting and memo pages: which rows work for whom, and what the
// entries do.
class TestEventOptionsMenus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init() { rig = std::make_unique<CalendarRig>(); }
    void cleanup()
    {
        // The rig is taken down before the process-wide state it was built on is reset.
        rig.reset();
        ProcessState::reset();
    }

    void rows_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<bool>("mayEdit");
        QTest::addColumn<bool>("project");
        // Duration, All day, Public, Completed, Delete, Permalink, Copy forward.
        QTest::addColumn<QStringList>("states");
        // Public works only with both a project and the right to edit. Completed and Copy forward
        // are absent from meetings, and Delete is absent, not merely off, for those who may not
        // edit. Permalink works in all six cases.
        QTest::newRow("meeting, editor, project")
            << false << true << true << QStringList{"on", "on", "on", "-", "on", "on", "-"};
        QTest::newRow("meeting, editor, no project")
            << false << true << false << QStringList{"on", "on", "off", "-", "on", "on", "-"};
        QTest::newRow("meeting, not an editor, project")
            << false << false << true << QStringList{"off", "off", "off", "-", "-", "on", "-"};
        QTest::newRow("memo, owner, project")
            << true << true << true << QStringList{"on", "on", "on", "on", "on", "on", "on"};
        QTest::newRow("memo, owner, no project")
            << true << true << false << QStringList{"on", "on", "off", "on", "on", "on", "on"};
        QTest::newRow("memo, another's, project")
            << true << false << true << QStringList{"off", "off", "off", "off", "-", "on", "on"};
    }
    void rows()
    {
        QFETCH(bool, memo);
        QFETCH(bool, mayEdit);
        QFETCH(bool, project);
        QFETCH(QStringList, states);
        const auto event = CalendarRig::load(menuEvent(memo, mayEdit, project));
        // Checks the test data first: if the actors built by menuEvent() did not give the intended
        // right, the row states below would prove nothing.
        QCOMPARE(event->canEdit(), mayEdit);
        MenuHost host(event, memo);
        QStringList shown;
        // The order has to match that of the states column. "Duration " keeps its trailing space
        // because rows are found by their fixed label; the length appears only in the accessible
        // name.
        for (const char *label :
             {"Duration ", "All day", "Public", "Completed", "Delete", "Permalink", "Copy forward"})
            shown << menuRowState(*host.menu, QString::fromLatin1(label));
        QCOMPARE(shown, states);
        QCOMPARE(host.menu->row(QStringLiteral("Duration "))->accessibleName(),
                 QStringLiteral("Duration 45m"));
        QVERIFY(host.menu->versionLine()->text().startsWith(QStringLiteral("Version ")));
    }

    void durationTexts_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("text");
        QTest::newRow("timed") << CalendarRig::at(10, 9) << CalendarRig::at(10, 10, 30) << false
                               << "Duration 1h 30m";
        // All-day events count both their first and last day, so the 10th to the 10th is 1d and
        // the 10th to the 12th is 3d, although the times differ by only 0 and 2 days.
        QTest::newRow("all day, one day")
            << CalendarRig::at(10, 9) << CalendarRig::at(10, 9) << true << "Duration 1d";
        QTest::newRow("all day, three days")
            << CalendarRig::at(10, 0) << CalendarRig::at(12, 0) << true << "Duration 3d";
    }
    void durationTexts()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, allDay);
        QFETCH(QString, text);
        Json meeting = FakeCalendar::meeting(menuEventId, start, end);
        meeting["allday"] = allDay;
        const auto event = CalendarRig::load(meeting);
        QCOMPARE(EventOptionsMenu::durationText(*event), text);
    }

    void changesAreSaved_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("value");
        // Values are compared as dumped JSON, which is why the string carries its own quotes and
        // the booleans do not.
        QTest::newRow("completed") << "Completed"
                                   << "type"
                                   << "\"memodone\"";
        QTest::newRow("all day") << "All day"
                                 << "allday"
                                 << "true";
        QTest::newRow("public") << "Public"
                                << "ispublic"
                                << "true";
    }
    void changesAreSaved()
    {
        QFETCH(QString, row);
        QFETCH(QString, member);
        QFETCH(QString, value);
        // An editable memo with a project is the one kind of event on which all three tested boxes
        // are enabled; without the project, Public would not react to the click.
        const Json object = menuEvent(true, true, true);
        rig->calendar.add(object);
        const auto event = CalendarRig::load(object);
        MenuHost host(event, true);
        QCheckBox *box = host.menu->row(row)->findChild<QCheckBox *>();
        QTest::mouseClick(box, Qt::LeftButton);
        // Waiting for exactly one command makes first() below valid and shows that one click is
        // saved once.
        QTRY_COMPARE(rig->sentArgs(QStringLiteral("calendar.event.set")).size(), qsizetype(1));
        const Json changes = rig->sentArgs(QStringLiteral("calendar.event.set")).first()["changes"];
        QCOMPARE(QString::fromStdString(changes[toStd(member)].dump()), value);
        // The drawer follows the saved event.
        QTRY_VERIFY(host.menu->row(row)->findChild<QCheckBox *>()->isChecked());
    }

    void deleting_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("pops");
        QTest::addColumn<int>("sent");
        QTest::addColumn<bool>("refused");
        // pops counts how often the page is left and sent how many delete commands reach the
        // service. A new event is not known to the service, so it is dropped with the page left
        // and nothing sent. A refusal does not bring the page back: it still counts one pop.
        QTest::newRow("no") << false << false << 0 << 0 << false;
        QTest::newRow("yes") << false << true << 1 << 1 << false;
        QTest::newRow("yes to a new event") << true << true << 1 << 0 << false;
        QTest::newRow("yes, refused by the server") << false << true << 1 << 1 << true;
    }
    void deleting()
    {
        QFETCH(bool, isNew);
        QFETCH(bool, yes);
        QFETCH(int, pops);
        QFETCH(int, sent);
        QFETCH(bool, refused);
        QSharedPointer<CalendarEvent> event;
        if (isNew) {
            CalendarEventCreateOptions options;
            options.duration = std::chrono::minutes(30);
            event = CalendarEvent::create(QStringLiteral("meeting"), false, CalendarRig::at(10, 9),
                                          options);
        } else {
            const Json object = menuEvent(false, true, false);
            rig->calendar.add(object);
            // The refusal has to be queued before the click, and it applies to a single delete
            // command.
            if (refused)
                rig->service().answerCommand(QStringLiteral("calendar.event.delete"),
                                             FakeReply::apiSuccess(false), FakeService::Once);
            event = CalendarRig::load(object);
        }
        MenuHost host(event, false);
        // This is what turns a refused change into a message in the window, so the refused case
        // below depends on it.
        NotSavedNotices::install(&host.window);
        QSignalSpy closing(host.menu, &EventOptionsMenu::closeRequested);
        QTest::mouseClick(host.menu->row(QStringLiteral("Delete")), Qt::LeftButton);
        // The drawer asks to be closed as soon as the row is clicked, before the question is
        // answered, so this holds for "no" as well.
        QCOMPARE(closing.size(), 1);
        auto *dialog = qobject_cast<AlertDialog *>(host.topDialog());
        QVERIFY(dialog);
        QCOMPARE(dialog->title()->text(), QStringLiteral("Delete"));
        QCOMPARE(dialog->message()->text(),
                 QStringLiteral("Do you really wish to delete this event?"));
        // The first action declines and the second confirms.
        QTest::mouseClick(dialog->actions().at(yes ? 1 : 0), Qt::LeftButton);
        QTRY_VERIFY(!host.topDialog());
        QCOMPARE(rig->fixture.navigator->pops, pops);
        // The refused case passes through this state too: the event counts as deleted before the
        // refusal arrives, and only then is it restored. The order of these checks follows that
        // course.
        if (yes)
            QTRY_VERIFY(event->isDeleted());
        QTRY_COMPARE(rig->sentArgs(QStringLiteral("calendar.event.delete")).size(),
                     qsizetype(sent));
        // A refused deletion puts the event back and the window says so.
        QTRY_COMPARE(event->isDeleted(), yes && !refused);
        if (refused) {
            QTRY_VERIFY(MessageBar::of(&host.window));
            QTRY_COMPARE(MessageBar::of(&host.window)->text(),
                         QStringLiteral("Could not delete “Meeting 12”: the service refused it"));
        } else {
            QVERIFY(!MessageBar::of(&host.window));
        }
    }

    // Uses a meeting the user may not edit, since the link is offered to readers as well. The web
    // address ends in the current time of the view clock in milliseconds, here 08:30 and not the
    // event's start at 09:00; the mobile address carries the id alone.
    void permalink()
    {
        ServiceConfig::setWebUrl(QUrl(QStringLiteral("https://web.example.com")));
        const QDateTime now = CalendarRig::at(10, 8, 30);
        ViewClock::Override clock(now);
        const auto event = CalendarRig::load(menuEvent(false, false, false));
        MenuHost host(event, false);
        QTest::mouseClick(host.menu->row(QStringLiteral("Permalink")), Qt::LeftButton);
        QVERIFY(host.topDialog());
        auto *links = host.topDialog()->findChild<SiteUrlDialog *>();
        QVERIFY(links);
        QCOMPARE(links->mobileUrl(),
                 QStringLiteral("https://web.example.com/m/planner_entry.cgi?plannerid=12"));
        QCOMPARE(links->webUrl(), QStringLiteral("https://web.example.com/vaxel.fcgi#calendar-p-12"
                                                 "?ts=") +
                                      QString::number(now.toMSecsSinceEpoch()));
    }

    // The row stays visible for an event that has not been saved, but it neither reacts to a tap
    // nor is enabled as a widget.
    void noPermalinkForANewEvent()
    {
        CalendarEventCreateOptions options;
        options.duration = std::chrono::minutes(30);
        const auto event =
            CalendarEvent::create(QStringLiteral("memo"), false, CalendarRig::at(10, 9), options);
        MenuHost host(event, true);
        QCOMPARE(menuRowState(*host.menu, QStringLiteral("Permalink")), QStringLiteral("off"));
        QVERIFY(!host.menu->row(QStringLiteral("Permalink"))->isEnabled());
    }

    void durationEntryOpensTheDialog()
    {
        const auto event = CalendarRig::load(menuEvent(false, true, false));
        MenuHost host(event, false);
        QTest::mouseClick(host.menu->row(QStringLiteral("Duration ")), Qt::LeftButton);
        auto *dialog = host.topDialog() ? host.topDialog()->findChild<DurationDialog *>() : nullptr;
        QVERIFY(dialog);
        // Compares the shared pointers, so the dialog has to work on the very event of the page
        // and not on a copy.
        QCOMPARE(dialog->calendarEvent(), event);
    }

    // Copies a completed memo of 10 March 2031 to the 20th. Time of day and length stay, so 09:00
    // to 09:45 comes out on the new day, and type and description are kept. The project is not
    // carried over.
    void copyForward()
    {
        Json object = menuEvent(true, true, true);
        object["type"] = "memodone";
        const auto memo = CalendarRig::load(object);
        auto pickers = AnsweringPickers::install();
        pickers->date = QDate(2031, 3, 20);
        QSharedPointer<CalendarEvent> copy;
        // The callback stands in for the page that would receive the copy. It writes to a local by
        // reference, so that local is declared before the host.
        MenuHost host(memo, true, [&](QSharedPointer<CalendarEvent> made) -> QCoro::Task<> {
            copy = made;
            co_return;
        });
        // The cast is valid because the host was made with memo set to true.
        auto *menu = static_cast<MemoOptionsMenu *>(host.menu);
        await(menu->copyForward());
        QCOMPARE(pickers->initial, QDate(2031, 3, 10));
        QCOMPARE(pickers->first, QDate(1900, 1, 1));
        QCOMPARE(pickers->last, QDate(2100, 1, 1));
        QVERIFY(copy);
        QVERIFY(copy->isNew());
        QCOMPARE(copy->startTime(), CalendarRig::at(20, 9));
        QCOMPARE(copy->endTime(), CalendarRig::at(20, 9, 45));
        QCOMPARE(copy->eventType(), QStringLiteral("memodone"));
        QCOMPARE(copy->description(), memo->description());
        QVERIFY(!copy->projectId());
        QVERIFY(!copy->allDay());
        // A dismissed picker makes nothing.
        copy.reset();
        // With no date set, the picker answers as if dismissed. The earlier copy was cleared
        // first, so a pointer found afterwards could only come from this second call.
        pickers->date.reset();
        await(menu->copyForward());
        QVERIFY(!copy);
    }

    void doubleClickShowsTheData()
    {
        const auto event = CalendarRig::load(menuEvent(false, true, false));
        MenuHost host(event, false);
        // On a row the second click of a double click is the row's click, not the data.
        QWidget *permalink = host.menu->row(QStringLiteral("Permalink"));
        // The double click is followed by a release of its own, which completes the second click
        // and so lets the row act on it.
        QTest::mouseDClick(permalink, Qt::LeftButton);
        QTest::mouseRelease(permalink, Qt::LeftButton);
        QTRY_VERIFY(host.topDialog());
        QVERIFY(host.topDialog()->findChild<SiteUrlDialog *>());
        // The link dialog has to be gone before the next double click, or the wait for a top
        // dialog would be met by the old one.
        DialogHost::close(host.topDialog());
        QTRY_VERIFY(!host.topDialog());
        // A point in the drawer itself, 500 of its 600 pixels down, sent to the menu and not to a
        // row. The dialog that opens is told apart by having no link dialog inside it.
        QTest::mouseDClick(host.menu, Qt::LeftButton, {}, QPoint(20, 500));
        QTest::mouseRelease(host.menu, Qt::LeftButton, {}, QPoint(20, 500));
        QTRY_VERIFY(host.topDialog());
        QVERIFY(!host.topDialog()->findChild<SiteUrlDialog *>());
    }

private:
    // Filled in init() and emptied in cleanup(), so commands sent in one test are not counted in
    // the next.
    std::unique_ptr<CalendarRig> rig;
};

CORVANE_TEST_MAIN(TestEventOptionsMenus)
#include "tst_event_options_menus.moc"
