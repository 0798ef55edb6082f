/*
 * Builds event data as JSON, loads it through CalendarRig and pictures the pages that show it.
 * Except for deletedAndNotSaved(), which shows its pages through ScreenLook, the tests go through
 * light and dark in a loop: the theme is switched first, then a new page is put in a PageWindow,
 * which saves the picture and checks that controls and tab stops have names. Where a test needs
 * events, the rig is made before they are loaded, and where it needs faces, their people are added
 * before the page is built.
 */
#include "pages/calendar_event/calendar_event_screen.h"
#include "pages/calendar_event/event_loading_page.h"
#include "pages/calendar_event/invites_page.h"
#include "pages/calendar_event/meeting_page.h"
#include "pages/calendar_event/memo_page.h"
#include "support/accessible_tree.h"
#include "support/flush_views.h"
#include "support/process_state.h"
#include "support/screen_capture.h"
#include "support/screen_look.h"
#include "support/screen_people.h"
#include "support/theme_fixture.h"
#include "utils/corvane/calendar_rig.h"
#include "widgets/dialogs/message_bar.h"
#include "widgets/dialogs/not_saved_notices.h"
#include "widgets/events/event_gone_line.h"
#include "widgets/events/event_text_field.h"
#include "widgets/general/menu/chat_drawer_host.h"
#include "widgets/theme_manager.h"
#include "widgets/view/media_query.h"
#include "widgets/view/view_clock.h"

#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// A window of the size of the client's, in the theme in force, holding one page.
struct PageWindow
{
    // Owns the page: adding it to the layout makes it a child of this window, so both go together
    // at the end of a loop pass. A page must therefore come from new, and a pointer to it is good
    // just as long as its PageWindow.
    QWidget window;

    explicit PageWindow(QWidget *page)
    {
        window.resize(640, 820);
        ThemeManager::instance().addWindow(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("The window was not exposed");
        settle();
    }

    void settle() { flushViews(&window, 4); }

    // Settles again first, because a test may have opened something since the window was shown. A
    // failed check returns from save() alone: the checks after it are skipped but the calling test
    // carries on, so meetingPages() still measures its header.
    void save(const QString &screen, bool dark)
    {
        settle();
        QVERIFY(!ScreenCapture::save(window, screen, dark).isEmpty());
        const QStringList unnamed = AccessibleTree::unnamedControls(&window);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        // Tab stops only on named controls (never on the page's scroll area).
        const QStringList stops = AccessibleTree::unnamedTabStops(&window);
        QVERIFY2(stops.isEmpty(), qPrintable(stops.join(QStringLiteral(", "))));
    }
};

// Replaces the event's actors with the ids given and returns the changed copy, which the caller
// has to take. For {"23", FakeCalendar::me}, actors[0] is p-23 with state and involvement 50, and
// actors[1] is FakeCalendar::me with 100 for both. Callers change entries by index afterwards, so
// the order of the ids matters.
Json people(Json event, const QList<QString> &ids)
{
    Json actors = Json::array();
    for (const QString &id : ids)
        actors.push_back(Json{{"actorid", toStd(QStringLiteral("p-") + id)},
                              {"state", id == QLatin1String(FakeCalendar::me) ? 100 : 50},
                              {"involvement", id == QLatin1String(FakeCalendar::me) ? 100 : 50}});
    event["actors"] = actors;
    return event;
}

// A 45-minute meeting with five people. When editor is false, the involvement of the first two
// actors is swapped: FakeCalendar::me falls from 100 to 50 and p-21 rises from 50 to 100, while
// their states stay. allDay adds the flag and leaves the times as they are.
QSharedPointer<CalendarEvent> meeting(bool editor, bool allDay, const QDateTime &start)
{
    Json event = FakeCalendar::meeting(41, start, start.addSecs(45 * 60));
    event["summary"] = "Site walk with the council";
    event["description"] = "Bring the permits.\nCheck the north gate.";
    event["location"] = "Harbour office, room 4";
    event["projectid"] = 7;
    event["projectname"] = "Garden";
    if (allDay)
        event["allday"] = true;
    event = people(event, {FakeCalendar::me, "21", "22", "23", "24"});
    if (!editor)
        event["actors"][0]["involvement"] = 50, event["actors"][1]["involvement"] = 100;
    return CalendarRig::load(event);
}

} // namespace

// Pictures of the event pages, light and dark.
class TestEventPageScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void loading()
    {
        ThemeFixture themes;
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            PageWindow host(new EventLoadingPage);
            host.save(QStringLiteral("event_loading"), dark);
        }
    }

    void general()
    {
        CalendarRig rig;
        ThemeFixture themes;
        const QDateTime start = CalendarRig::at(13, 9, 30);
        Json event = FakeCalendar::meeting(42, start, start.addSecs(3600));
        event["type"] = "holiday";
        event["summary"] = "Harbour festival";
        const auto loaded = CalendarRig::load(event);
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            PageWindow host(new CalendarEventScreen(loaded));
            host.save(QStringLiteral("event_general"), dark);
        }
    }

    // minutesAhead counts from the pinned now, with 0 standing for a fixed start on a later day.
    // open names the part to open before the picture; text that matches none of the three names
    // leaves the page as built.
    void meetingPages_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<int>("minutesAhead");
        QTest::addColumn<QString>("open");
        QTest::addColumn<double>("textScale");
        QTest::newRow("meeting") << "meeting_page" << true << false << 0 << "" << 1.0;
        QTest::newRow("agenda open")
            << "meeting_page_agenda" << true << false << 0 << "agenda" << 1.0;
        QTest::newRow("attendees open")
            << "meeting_page_attendees" << true << false << 0 << "attendees" << 1.0;
        QTest::newRow("not an editor") << "meeting_page_reader" << false << false << 0 << "" << 1.0;
        QTest::newRow("all day") << "meeting_page_all_day" << true << true << 0 << "" << 1.0;
        QTest::newRow("countdown") << "meeting_page_countdown" << true << false << 30 << "" << 1.0;
        QTest::newRow("drawer") << "meeting_page_drawer" << true << false << 0 << "drawer" << 1.0;
        QTest::newRow("meeting, text at 1.5")
            << "meeting_page_text150" << true << false << 0 << "" << 1.5;
        QTest::newRow("countdown, text at 1.5")
            << "meeting_page_countdown_text150" << true << false << 30 << "" << 1.5;
    }
    void meetingPages()
    {
        QFETCH(QString, screen);
        QFETCH(bool, editor);
        QFETCH(bool, allDay);
        QFETCH(int, minutesAhead);
        QFETCH(QString, open);
        QFETCH(double, textScale);
        CalendarRig rig;
        ScreenPeople::add(rig.service());
        ThemeFixture themes;
        MediaQuery::root().setTextScaleFactor(textScale);
        const QDateTime now = CalendarRig::at(10, 8, 0);
        ViewClock::Override clock(now);
        // With 30 the meeting starts 30 * 60 = 1800 seconds after the pinned 8:00, at 8:30 the
        // same day; with 0 it falls on the 12th at 9:00.
        const QDateTime start =
            minutesAhead ? now.addSecs(minutesAhead * 60) : CalendarRig::at(12, 9);
        const auto event = meeting(editor, allDay, start);
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            auto *page = new MeetingPage(event);
            PageWindow host(page);
            // Without this wait a picture could be taken before the faces are there. The list
            // includes the four people meeting() adds, so a change there needs one here.
            QTRY_VERIFY(ScreenPeople::facesArrived({17, 21, 22, 23, 24}));
            if (open == QLatin1String("agenda"))
                page->open(EventEditing::agenda);
            else if (open == QLatin1String("attendees"))
                page->openAttendees();
            else if (open == QLatin1String("drawer"))
                page->openDrawer();
            // The drawer gets moveMs plus 100 ms to come to rest; the other rows rely on the
            // settling in save().
            QTest::qWait(open == QLatin1String("drawer") ? ChatDrawerHost::moveMs + 100 : 0);
            host.save(screen, dark);
            // The header's title and its time line (or countdown) each get the height their
            // text needs, one below the other, inside the header.
            auto *header = page->findChild<QWidget *>(QStringLiteral("meetingHeader"));
            auto *summary = page->findChild<QWidget *>(QStringLiteral("headerSummary"));
            QWidget *when = page->findChild<QWidget *>(QStringLiteral("headerTime"));
            // headerTime is looked for first, and countdown is taken when it is missing. With
            // neither, the check below ends the row before a null pointer is used.
            if (!when)
                when = page->findChild<QWidget *>(QStringLiteral("countdown"));
            QVERIFY(header && summary && when);
            // Brings a view into the header's coordinates, since its own position is relative to
            // its parent; mapTo() needs the header to be an ancestor of the view.
            const auto inHeader = [header](QWidget *view) {
                return QRect(view->mapTo(header, QPoint(0, 0)), view->size());
            };
            QVERIFY(summary->height() >= summary->sizeHint().height());
            QVERIFY(when->height() >= when->sizeHint().height());
            // bottom() of a QRect is top + height - 1: a title at 10 with height 30 ends at 39, so
            // a time line starting at 40 touches it and passes, and one at 39 fails.
            QVERIFY2(inHeader(summary).bottom() < inHeader(when).top(),
                     "the title and the time line overlap");
            QVERIFY(header->rect().contains(inHeader(when)));
        }
    }

    void memoPages_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<bool>("done");
        QTest::newRow("owner") << "memo_page" << true << false;
        QTest::newRow("another's") << "memo_page_reader" << false << false;
        QTest::newRow("done") << "memo_page_done" << true << true;
    }
    void memoPages()
    {
        QFETCH(QString, screen);
        QFETCH(bool, owner);
        QFETCH(bool, done);
        CalendarRig rig;
        ScreenPeople::add(rig.service());
        ThemeFixture themes;
        Json event = FakeCalendar::memo(43, CalendarRig::at(10, 9), QStringLiteral("Permits"),
                                        QStringLiteral("Bring the signed permits\nand two copies"));
        event["projectid"] = 7;
        event["projectname"] = "Garden";
        if (done)
            event["type"] = "memodone";
        // For another person's memo the actor list becomes p-23 alone, which leaves
        // FakeCalendar::me out of it.
        if (!owner)
            event["actors"] =
                Json::array({Json{{"actorid", "p-23"}, {"state", 100}, {"involvement", 100}}});
        const auto memo = CalendarRig::load(event);
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            PageWindow host(new MemoPage(memo));
            host.save(screen, dark);
        }
    }

    // A deleted meeting and a deleted memo open without editing and say so; a change the
    // service refused tells the person at the window's bottom (the meeting, gone meanwhile,
    // then says so too). Each in every look.
    void deletedAndNotSaved_data() { ScreenLook::addRows(); }
    // Three scenes in blocks of their own, so that one page is destroyed before the next is made,
    // while the rig and the look serve them all.
    void deletedAndNotSaved()
    {
        CalendarRig rig;
        ScreenPeople::add(rig.service());
        ScreenLook look;
        const QDateTime now = CalendarRig::at(10, 8, 0);
        look.setNow(now);
        const QSize size(640, 820);
        {
            const auto event = meeting(true, false, CalendarRig::at(12, 9));
            // Done after loading but before the page is made; the memo below is deleted the other
            // way, by a field in the data it is loaded from.
            event->kill();
            MeetingPage page(event);
            ScreenLook::show(page, size);
            QTRY_VERIFY(ScreenPeople::facesArrived({17, 21, 22, 23, 24}));
            QTRY_VERIFY(page.goneLine()->isVisible());
            look.capture(page, QStringLiteral("meeting_page_deleted"));
        }
        {
            Json data =
                FakeCalendar::memo(43, CalendarRig::at(10, 9), QStringLiteral("Permits"),
                                   QStringLiteral("Bring the signed permits\nand two copies"));
            data["projectid"] = 7;
            data["projectname"] = "Garden";
            data["deleted"] = true;
            MemoPage page(CalendarRig::load(data));
            ScreenLook::show(page, size);
            // The line is looked up afresh on each try, since it may not exist yet; the && keeps a
            // null from being used.
            QTRY_VERIFY(page.findChild<EventGoneLine *>() &&
                        page.findChild<EventGoneLine *>()->isVisible());
            look.capture(page, QStringLiteral("memo_page_deleted"));
        }
        {
            // Not on the service: it refuses the change, and answers that it has no such event.
            const auto event = meeting(true, false, CalendarRig::at(12, 9));
            MeetingPage page(event);
            NotSavedNotices::install(&page);
            ScreenLook::show(page, size);
            QTRY_VERIFY(ScreenPeople::facesArrived({17, 21, 22, 23, 24}));
            page.open(EventEditing::location);
            QTRY_VERIFY(page.editor());
            // Room 5 differs from the room 4 that was loaded, so there is a change for save() to
            // send.
            page.editor()->setPlainText(QStringLiteral("Harbour office, room 5"));
            page.save();
            QTRY_VERIFY(MessageBar::of(&page) && !MessageBar::of(&page)->text().isEmpty());
            QTRY_VERIFY(page.goneLine()->isVisible());
            look.capture(page, QStringLiteral("meeting_page_not_saved"));
        }
    }

    void invites()
    {
        CalendarRig rig;
        ScreenPeople::add(rig.service());
        ThemeFixture themes;
        // The clock is not pinned in this test, so the start is counted from now and the invite
        // lies a day ahead whenever it is run.
        const QDateTime start = ViewClock::now().addDays(1);
        Json invite = FakeCalendar::meeting(44, start, start.addSecs(1800));
        invite["summary"] = "Budget review";
        invite = people(invite, {"23", FakeCalendar::me});
        // Index 1 is FakeCalendar::me, as people() keeps the order of the ids: its state goes from
        // 100 to 25 and its involvement stays 100. This has to come before load(), and the page is
        // not handed the event, so what load() brings in is its one way to it.
        invite["actors"][1]["state"] = 25;
        CalendarRig::load(invite);
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            PageWindow host(new InvitesPage);
            QTRY_VERIFY(ScreenPeople::facesArrived({17, 23}));
            host.save(QStringLiteral("invites_page"), dark);
        }
    }
};

CORVANE_TEST_MAIN(TestEventPageScreens)
#include "tst_event_page_screens.moc"
