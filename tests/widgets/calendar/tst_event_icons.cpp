/*
 * Tests what the views of one calendar event show and send: the privacy look, the icon bar, the
 * reply line and the box for an event without a project. Most tests build a meeting as site data,
 * read it into an event and put the view in a host widget that provides that event. They then
 * change the event or click, and wait until the view has followed. The reply test also works
 * against a signed-in rig, so that it can count the answers sent. Settings are provided before
 * each test and put back after it, because the icon bar reads a stored preference.
 */
#include "support/fake_calendar.h"
#include "support/process_state.h"
#include "support/reading_order.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/calendar_event_changes.h"
#include "utils/corvane/calendar_rig.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/cards/accept_line.h"
#include "widgets/calendar/cards/day_event_card.h"
#include "widgets/calendar/cards/event_icon_bar.h"
#include "widgets/calendar/cards/privacy_icon.h"
#include "widgets/calendar/cards/project_box_old.h"
#include "widgets/corvane_theme.h"
#include "widgets/event_theme.h"
#include "widgets/general/busy/line_spinner.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/icons_small.h"
#include "widgets/theme_manager.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// Whether a card shows its busy dots (it makes them only while a save is under way).
bool showsBusyDots(const QWidget &card)
{
    // The dots may not exist at all, and isVisible() is also false while a parent is hidden, so
    // the card's host must be shown before this can answer true.
    const auto *dots = card.findChild<LineSpinner *>(QStringLiteral("savingDots"));
    return dots && dots->isVisible() && dots->busy();
}

// A host that provides an event to the views inside it, as a card or an event page does.
struct EventHost
{
    // The provider is given the bare pointer, so the shared pointer kept here holds the event for
    // the views. It is declared before the host, so the host and its child views are destroyed
    // first, while the event still lives.
    explicit EventHost(const QSharedPointer<CalendarEvent> &event) : event(event)
    {
        Provider::provide(&host, event.data());
        host.resize(500, 120);
    }
    QSharedPointer<CalendarEvent> event;
    QWidget host;
};

// The pills' texts in their order, with a "*" after each pill whose background is exactly the
// given colour. One list comparison thus checks wording, order and selection together. The cast is
// unchecked: each pill's child has to be a StyledText.
QStringList pillTexts(const AcceptLine &line, const QColor &filled)
{
    QStringList texts;
    for (PillBox *pill : line.pills()) {
        const QString text = static_cast<StyledText *>(pill->child())->text();
        texts.append(pill->backgroundColor() == filled ? text + QStringLiteral("*") : text);
    }
    return texts;
}

} // namespace

// The event's icon bar and privacy icon, the meeting page's reply line, the project pill.
class TestEventIcons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init() { SessionFixture::provideSettings(); }
    void cleanup()
    {
        // Qt runs init and cleanup around each data row as well, so a row that turned the icon bar
        // on does not leave it on for the next one.
        Settings::instance().setShowIconBar(false);
        ProcessState::reset();
    }

    void privacyLooks_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<bool>("isPublic");
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tooltip");
        const QString everyone = "Can be seen by everyone in this project, attendees and the "
                                 "people who were invited through email";
        const QString guests =
            "Can be seen by attendess and the people who were invited through email";
        // The first two rows differ only in the memo flag: an event that is shared and public
        // looks the same either way.
        QTest::newRow("shared, public") << true << true << false << "privacyPublic" << everyone;
        QTest::newRow("shared, public memo") << true << true << true << "privacyPublic" << everyone;
        QTest::newRow("shared") << true << false << false << "privacyPublic" << guests;
        QTest::newRow("public") << false << true << true << "privacyProject"
                                << "Can be seen by everyone in the project";
        // The memo flag shows its effect in the last two rows: neither shared nor public, both get
        // the private icon, and only the tooltip tells a memo from a meeting.
        QTest::newRow("private memo") << false << false << true << "privacyPrivate"
                                      << "Can only be seen by you";
        QTest::newRow("private meeting") << false << false << false << "privacyPrivate"
                                         << "Can only be seen by event attendies";
    }
    void privacyLooks()
    {
        QFETCH(bool, shared);
        QFETCH(bool, isPublic);
        QFETCH(bool, memo);
        QFETCH(QString, icon);
        QFETCH(QString, tooltip);
        const PrivacyIcon::Look look = PrivacyIcon::lookOf(shared, isPublic, memo);
        QCOMPARE(look.tooltip, tooltip);
        QCOMPARE(look.icon.name(), icon);
    }

    // The bar holds the location when there is one and the privacy icon while the stored
    // preference asks for it; with neither it is empty and 0 wide.
    void iconBar_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("iconBar");
        QTest::addColumn<int>("count");
        // The location here is two blanks, not an empty text, so the row also proves that a blank
        // location gets no icon.
        QTest::newRow("nothing") << "  " << false << 0;
        QTest::newRow("place") << "Pier 4" << false << 1;
        QTest::newRow("privacy") << "" << true << 1;
        QTest::newRow("both") << "Pier 4" << true << 2;
    }
    void iconBar()
    {
        QFETCH(QString, location);
        QFETCH(bool, iconBar);
        QFETCH(int, count);
        Settings::instance().setShowIconBar(iconBar);
        // Under the filter all every card flag is on; the bar still reads the stored one.
        Settings::instance().setCalendarFilterType(CalendarFilterType::all);
        // Each row gets an event id of its own, so that no row meets the event of an earlier one:
        // 610, 612, 613 and 615 in the order of the rows.
        Json meeting =
            FakeCalendar::meeting(610 + count * 2 + iconBar, QDateTime::currentDateTime(),
                                  QDateTime::currentDateTime().addSecs(3600));
        meeting["location"] = toStd(location);
        EventHost rig(CalendarEvent::fromSite(meeting));
        auto *bar = new EventIconBar({}, &rig.host);
        rig.host.show();
        // The count is waited for, as the bar may fill only after the host is shown. The checks
        // below it then compare at once.
        QTRY_COMPARE(bar->iconCount(), count);
        // Each icon takes one slot of equal width: "both" gives two slots, "nothing" gives 0.
        QCOMPARE(bar->width(), EventIconBar::slotWidth * count);
        QCOMPARE(bool(bar->privacyIcon()), iconBar);
        QCOMPARE(bool(bar->locationIcon()), !location.trimmed().isEmpty());
    }

    // The reply line and the icon bar make their controls anew as the event changes, after the
    // views around them: Tab still takes those controls where they stand.
    void madeAnewTheyKeepTheirTabPlace_data()
    {
        QTest::addColumn<bool>("replies");
        QTest::newRow("reply line") << true;
        QTest::newRow("icon bar") << false;
    }
    void madeAnewTheyKeepTheirTabPlace()
    {
        QFETCH(bool, replies);
        // The flag counts as 0 or 1, so the icon bar row uses event 650 and the reply line row
        // 651.
        Json meeting = FakeCalendar::meeting(650 + replies, QDateTime::currentDateTime(),
                                             QDateTime::currentDateTime().addSecs(3600),
                                             {{FakeCalendar::me, 25, 75}, {"18", 100, 100}});
        // The location gives the icon bar a control to stop at. Without one its focus chain could
        // stay empty and the wait below would run out.
        meeting["location"] = "Pier 4";
        EventHost host(CalendarEvent::fromSite(meeting));
        auto *column = new QVBoxLayout(&host.host);
        auto *before = new QPushButton(QStringLiteral("Before"));
        column->addWidget(before);
        // Both branches are cast because the conditional needs one common type. Neither view gets
        // a parent here; adding it to the column makes it a child of the host.
        QWidget *view = replies ? static_cast<QWidget *>(new AcceptLine)
                                : static_cast<QWidget *>(new EventIconBar({}));
        column->addWidget(view);
        column->addWidget(new QPushButton(QStringLiteral("After")));
        host.host.show();
        // Keyboard focus moves only in an active window, so the walk with Tab has to wait for the
        // activation.
        QApplication::setActiveWindow(&host.host);
        QVERIFY(QTest::qWaitForWindowActive(&host.host));
        // The event changes: the view makes its controls anew.
        meeting["summary"] = "Planning, moved";
        // The result is dropped on purpose: reading the same id again, with another summary, is
        // what changes the event that the host already provides.
        CalendarEvent::fromSiteList(Json::array({meeting}));
        // The chain is tested for being empty first, since constFirst() must not be called on an
        // empty list. Waiting for a visible first control keeps the walk from starting in the
        // middle of the rebuild.
        QTRY_VERIFY(!FocusTrap::chain(view).isEmpty() &&
                    FocusTrap::chain(view).constFirst()->isVisible());
        // The walk starts at "Before", so the second stop has to lie inside the view. Qt puts new
        // widgets at the end of the tab order; left there, the new controls would come after
        // "After", and stops[1] would be that button.
        const QList<QWidget *> stops = ReadingOrder::tabWalk(before);
        QVERIFY(stops.size() > 2);
        QVERIFY2(view->isAncestorOf(stops[1]), qPrintable(stops[1]->objectName()));
    }

    void projectBoxOldWithoutProject()
    {
        const EventTheme &theme = CorvaneTheme::calendarThemeOf(ThemeManager::instance().theme())
                                      .eventTheme(QStringLiteral("meeting"));
        // With neither a project nor a text, the box falls back to its own label, in the theme's
        // style for a missing project.
        ProjectBoxOld box({}, theme, false);
        QCOMPARE(box.label()->text(), QStringLiteral("No project"));
        QCOMPARE(box.options().padding.left(), 16);
        QCOMPARE(box.label()->textStyle().color, theme.noProjectStyle().color);
        // A text given as the last argument takes the place of "No project".
        ProjectBoxOld named({}, theme, true, {}, QStringLiteral("Pick one"));
        QCOMPARE(named.label()->text(), QStringLiteral("Pick one"));
        QCOMPARE(named.backgroundColor(), theme.projectPillbox());
    }

    // A user who answers a pending invitation keeps an unfilled "Pending" that sends the
    // pending state back; a user who had answered from the start sees none. Each tap sends one
    // answer, and an answer shows no busy dots on the card.
    void replyLine()
    {
        CalendarRig rig;
        QVERIFY(rig.signedIn);
        // The view clock stands at 9:00 and the meeting runs from 10:00 to 11:00, so the pills
        // have the wording for a meeting that is not over.
        ViewClock::Override clock(CalendarRig::at(9, 9));
        Json meeting = FakeCalendar::meeting(630, CalendarRig::at(9, 10), CalendarRig::at(9, 11),
                                             {{FakeCalendar::me, 25, 75}, {"18", 100, 100}});
        rig.calendar.add(meeting);
        EventHost host(CalendarEvent::fromSite(meeting));
        auto *line = new AcceptLine(&host.host);
        DayEventCard::Options options;
        auto *card = new DayEventCard(host.event->firstDay(), options, &host.host);
        // The card is the later child and would lie on top of the reply line, so it is moved below
        // it.
        card->move(0, 60);
        host.host.show();
        const QColor filled = CorvaneTheme::of(line).color(ColorRole::brandBlue);
        QTRY_COMPARE(pillTexts(*line, filled),
                     (QStringList{"Pending*", "Attending", "Maybe", "Decline"}));

        // "Pending" stands first for this user, so index 1 is "Attending".
        QTest::mouseClick(line->pills().at(1), Qt::LeftButton);
        QTRY_COMPARE(pillTexts(*line, filled),
                     (QStringList{"Pending", "Attending*", "Maybe", "Decline"}));
        // Checked without waiting: by now the pill has changed, and the answer must not have made
        // the card look as if it were saving.
        QVERIFY(!showsBusyDots(*card));
        QTRY_COMPARE(FakeCalendar::sentArgs(rig.service(), "calendar.event.state.set").size(), 1);

        // The pending pill is still at index 0, now unfilled. Tapping it sends a second request,
        // so the count goes from 1 to 2, and the user's state becomes unknown again.
        QTest::mouseClick(line->pills().at(0), Qt::LeftButton);
        QTRY_COMPARE(FakeCalendar::sentArgs(rig.service(), "calendar.event.state.set").size(), 2);
        QTRY_COMPARE(host.event->myState(), std::optional(ActorState::unknown));
        QTRY_COMPARE(pillTexts(*line, filled),
                     (QStringList{"Pending*", "Attending", "Maybe", "Decline"}));

        // A save shows the busy dots until the answer is in.
        CalendarEventChanges changes;
        changes.location = QStringLiteral("Pier 5");
        // The task is started and kept, not awaited, so that the test can look at the card while
        // the save is still running.
        auto saving = startTask(host.event->save(changes));
        QTRY_VERIFY(showsBusyDots(*card));
        QTRY_VERIFY(saving->done);
        QTRY_VERIFY(!showsBusyDots(*card));

        // No attendee list is passed this time, and the user starts out as attending. The line
        // therefore has three pills, with no "Pending" before them.
        Json answered = FakeCalendar::meeting(631, CalendarRig::at(9, 10), CalendarRig::at(9, 11));
        EventHost other(CalendarEvent::fromSite(answered));
        auto *plain = new AcceptLine(&other.host);
        other.host.show();
        QTRY_COMPARE(pillTexts(*plain, filled), (QStringList{"Attending*", "Maybe", "Decline"}));
    }

    void replyLineAfterTheEnd()
    {
        // Only the view clock is moved. The meeting lasts 60 seconds from now, so seen from a day
        // later it is long over.
        ViewClock::Override clock(QDateTime::currentDateTime().addDays(1));
        Json meeting = FakeCalendar::meeting(640, QDateTime::currentDateTime(),
                                             QDateTime::currentDateTime().addSecs(60));
        EventHost host(CalendarEvent::fromSite(meeting));
        auto *line = new AcceptLine(&host.host);
        host.host.show();
        const QColor filled = CorvaneTheme::of(line).color(ColorRole::brandBlue);
        // After the end the wording changes for two answers, "Attending" to "Attended" and
        // "Decline" to "Did not attend", while "Maybe" stays.
        QTRY_COMPARE(pillTexts(*line, filled),
                     (QStringList{"Attended*", "Maybe", "Did not attend"}));
    }
};

CORVANE_TEST_MAIN(TestEventIcons)
#include "tst_event_icons.moc"
