/*
 * Renders the dialogs, drawers and sections of the event pages with fixed data and saves a picture
 * of each, once light and once dark. A case sets the theme first, then builds a new window or
 * sheet, waits until the widget is in the wanted state, saves the picture and closes what it
 * opened. Dialogs and drawers stand in a PartsWindow, while sections are laid out on a
 * ScreenSheet. The check is that the save gives a non-empty result; nothing here compares
 * pictures. The cases share process-wide state, so their order counts and cleanup resets it after
 * each.
 */
#include "support/answering_pickers.h"
#include "support/process_state.h"
#include "support/screen_capture.h"
#include "support/screen_sheet.h"
#include "support/theme_fixture.h"
#include "utils/corvane/calendar_rig.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project_rig.h"
#include "widgets/calendar_theme.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/duration_dialog.h"
#include "widgets/dialogs/site_url_dialog.h"
#include "widgets/events/edit_attendees.h"
#include "widgets/events/event_options_menu.h"
#include "widgets/events/meeting_attendees.h"
#include "widgets/events/meeting_options_menu.h"
#include "widgets/events/memo_options_menu.h"
#include "widgets/events/persona_grid.h"
#include "widgets/events/persona_picker.h"
#include "widgets/events/select_section.h"
#include "widgets/general/busy/busy_line.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/theme_manager.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QEnterEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// A window the dialogs open over and the drawers stand in, in the theme in force.
struct PartsWindow
{
    QWidget window;
    explicit PartsWindow(QSize size = QSize(640, 520))
    {
        window.resize(size);
        // Registered before it is shown, so the first paint is already in the theme in force.
        ThemeManager::instance().addWindow(&window);
        window.show();
        // A window that is not exposed in time only warns; the case goes on and fails later if a
        // wait or a save does.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("The window was not exposed");
    }
    // Null while no host exists for the window or no dialog is open. The cases therefore poll it
    // with QTRY_VERIFY before they use the result.
    QWidget *topDialog() const
    {
        DialogHost *host = DialogHost::of(&window);
        return host ? host->topDialog() : nullptr;
    }
    void save(const QString &screen, bool dark)
    {
        // QVERIFY returns from this helper only. A failed save marks the case as failed, but the
        // caller runs on and still closes its dialog.
        QVERIFY(!ScreenCapture::save(window, screen, dark).isEmpty());
    }
};

// A new event at each call, 45 minutes long. The fields are set on the JSON because they must be
// there before load turns it into the event.
QSharedPointer<CalendarEvent> screensMeeting()
{
    const QDateTime start = CalendarRig::at(10, 9);
    Json event = FakeCalendar::meeting(31, start, start.addSecs(45 * 60));
    event["summary"] = "Site walk";
    event["projectid"] = 7;
    event["projectname"] = "Garden";
    return CalendarRig::load(event);
}

QSharedPointer<CalendarEvent> screensMemo()
{
    Json event = FakeCalendar::memo(32, CalendarRig::at(10, 9), QStringLiteral("Buy"),
                                    QStringLiteral("milk"));
    // The end goes in as milliseconds since the epoch, 45 minutes after the start, as in the
    // meeting above.
    event["endtime"] = CalendarRig::at(10, 9, 45).toMSecsSinceEpoch();
    return CalendarRig::load(event);
}

// Makes a section look hovered without moving the real pointer. sendEvent delivers at once and
// takes no ownership, so the event can live on the stack.
void sectionScreensEnter(SelectSection *section)
{
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(section, &enter);
}

} // namespace

// Pictures of the event pages' dialogs, drawers and sections, light and dark.
class TestEventPartScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // Qt Test calls this after each case, a failed one too, so no case starts with what the one
    // before it left.
    void cleanup() { ProcessState::reset(); }

    // Without the client's people the picker waits (first: the other cases sign in).
    void personaPickerLoading()
    {
        ThemeFixture themes;
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            PartsWindow host;
            // No one is chosen and no project is given, and nobody has signed in, so the picker
            // stays at its busy line.
            auto shown = startTask(showPersonaPicker({}, &host.window, nullptr));
            PersonaPicker *picker = nullptr;
            // QTRY_VERIFY evaluates its expression again at each try, so the assignment repeats
            // the search until the picker exists and leaves it in the variable.
            QTRY_VERIFY((picker = host.window.findChild<PersonaPicker *>()));
            QTRY_VERIFY(picker->busyLine()->isVisible());
            QTRY_VERIFY(picker->projectPill()->isVisible());
            host.save(QStringLiteral("persona_picker_loading"), dark);
            picker->cancel();
            // The task has to end while its window still lives; host is destroyed at the end of
            // this turn.
            QTRY_VERIFY(shown->done);
        }
    }

    void durationDialog()
    {
        CalendarRig rig;
        ThemeFixture themes;
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            for (const bool allDay : {false, true}) {
                // Loaded anew for each picture, so nothing the all-day case does to its event can
                // show in the next one.
                const auto event = screensMeeting();
                PartsWindow host;
                DurationDialog::show(&host.window, event, DurationDialog::meetingDurations());
                QTRY_VERIFY(host.topDialog());
                auto *dialog = host.topDialog()->findChild<DurationDialog *>();
                if (allDay) {
                    // The end moves from 45 minutes after the start to a later date, so the
                    // all-day picture spans more than one day.
                    dialog->chooseEndDate(CalendarRig::at(11, 9, 45));
                    dialog->setAllDay(true);
                    // The switch slides over.
                    QTest::qWait(400);
                }
                host.save(allDay ? QStringLiteral("duration_dialog_all_day")
                                 : QStringLiteral("duration_dialog"),
                          dark);
                DialogHost::close(dialog);
            }
        }
    }

    void permalinkDialog()
    {
        ThemeFixture themes;
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            PartsWindow host;
            // Both addresses are constants, the ts value included, so the picture does not change
            // from run to run.
            showSiteUrlDialog(
                &host.window,
                QStringLiteral("https://corvane.example.com/m/planner_entry.cgi?plannerid=4711"),
                QStringLiteral("https://corvane.example.com/vaxel.fcgi#calendar-p-4711?ts="
                               "1931597100000"));
            QTRY_VERIFY(host.topDialog());
            host.save(QStringLiteral("permalink_dialog"), dark);
            DialogHost::close(host.topDialog());
        }
    }

    // Both drawers over a page, and the question of "Delete".
    void drawers()
    {
        CalendarRig rig;
        ThemeFixture themes;
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            for (const bool memo : {false, true}) {
                const auto event = memo ? screensMemo() : screensMeeting();
                PartsWindow host;
                // Provided before the menu is built under the window. Provider gets a bare
                // pointer: event is declared before host, so it is destroyed after the window and
                // stays valid for the menu.
                Provider::provide(&host.window, event.data());
                EventOptionsMenu *menu = nullptr;
                if (memo)
                    menu = new MemoOptionsMenu({}, &host.window);
                else
                    menu = new MeetingOptionsMenu(&host.window);
                auto *page = new StyledText(QStringLiteral("The page under the drawer"));
                page->setParent(&host.window);
                page->move(24, 24);
                // A child added to a window that is already visible stays hidden until it is shown
                // itself.
                page->show();
                // Along the right edge at full height: in the 640 by 520 window it starts at x =
                // 440 and is 200 wide.
                menu->setGeometry(host.window.width() - 200, 0, 200, host.window.height());
                menu->show();
                // The page text was added after the menu and so stands above it among the window's
                // children; raising puts the drawer on top.
                menu->raise();
                host.save(memo ? QStringLiteral("memo_drawer") : QStringLiteral("meeting_drawer"),
                          dark);
                // Asked for the meeting only, after its drawer is saved, so each theme gives one
                // picture of the question.
                if (!memo) {
                    menu->askDelete();
                    QTRY_VERIFY(host.topDialog());
                    host.save(QStringLiteral("delete_dialog"), dark);
                    DialogHost::close(host.topDialog());
                }
            }
        }
    }

    void personaPicker()
    {
        ProjectRig::cleanSlate();
        ProjectRig::fastTiming();
        SessionFixture f;
        ClientDbScript script;
        script.noise("var w = {}, r = [];");
        const QList<std::pair<const char *, const char *>> people{
            {"Ann", "Ann Smith"},    {"Bo", "Bo Lindqvist"},  {"Carla", "Carla Diaz"},
            {"Dan", "Dan Anderson"}, {"Erin", "Erin Okafor"}, {"Sam", "Sam Berg"},
            {"Sam", "Sam Cole"},     {"Hanna", "Hanna Lund"}, {"Mia", "Mia Novak"}};
        Json members = Json::array();
        // Ids follow the list's order, from 700 for Ann to 708 for Mia. The members array is flat,
        // an id and then 50 for each person, so nine people make 18 entries.
        for (qsizetype i = 0; i < people.size(); ++i) {
            const qint64 id = 700 + i;
            members.push_back(id);
            members.push_back(50);
            const QString full = QString::fromUtf8(people[i].second);
            // The last name is all that follows the first space: "Bo Lindqvist" gives "Lindqvist".
            script.person("u-" + QString::number(id), {{"personaid", id},
                                                       {"nickname", people[i].first},
                                                       {"fullname", people[i].second},
                                                       {"lastname", toStd(full.section(u' ', 1))},
                                                       {"type", 1}});
        }
        script.project("p-71", {{"projectid", 71},
                                {"pname", "Harbour Bridge Renovation"},
                                {"roleid", 50},
                                {"personaArr", members}});
        // The script has to be complete here, before the session starts and signs in.
        ProjectRig::scriptProjects(f, script);
        f.start();
        QVERIFY(!f.signIn().has_value());
        QVERIFY(ProjectRig::waitForProcessed());
        // Ann Smith (700) and Sam Cole (706), the second of the two people nicknamed Sam. The ids
        // must match those scripted above.
        const QList<Actor> chosen{
            Actor(QStringLiteral("700"), ActorState::attending, ActorInvolvement::head),
            Actor(QStringLiteral("706"), ActorState::unknown, ActorInvolvement::required)};

        ThemeFixture themes;
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            // "an" occurs in Ann, Dan Anderson and Hanna, but not in Bo or Mia. The empty filter
            // gives the picture of the whole list.
            for (const QString &filter : {QString(), QStringLiteral("an")}) {
                PartsWindow host(QSize(640, 600));
                auto shown =
                    startTask(showPersonaPicker(chosen, &host.window, Project::shared(Json(71))));
                PersonaPicker *picker = nullptr;
                QTRY_VERIFY((picker = host.window.findChild<PersonaPicker *>()));
                // People must be in before the picture, unlike in personaPickerLoading, which
                // saves the waiting state.
                QTRY_VERIFY(!picker->loading());
                QTest::keyClicks(picker->filterField(), filter);
                // Waits until the picker has taken the typed text over. For the null string no key
                // is sent, and it compares equal to an empty filter.
                QTRY_COMPARE(picker->filter(), filter);
                QTRY_VERIFY(picker->projectPill()->isVisible());
                host.save(filter.isEmpty() ? QStringLiteral("persona_picker")
                                           : QStringLiteral("persona_picker_filtered"),
                          dark);
                picker->cancel();
                QTRY_VERIFY(shown->done);
            }
        }
    }

    void sections()
    {
        ThemeFixture themes;
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            ScreenSheet sheet(QStringLiteral("Sections of an event page"));
            auto *column = new QWidget;
            auto *layout = new QVBoxLayout(column);
            // Kept in order, so that the hover below can reach "Agenda" as index 1.
            QList<SelectSection *> sections;
            for (const QString &name :
                 {QStringLiteral("Summary"), QStringLiteral("Agenda"), QStringLiteral("Chat")}) {
                auto *content = new StyledText(name);
                content->setContentsMargins(12, 12, 12, 12);
                // The click callback does nothing, as no section is clicked here. The last
                // argument is true for "Chat" alone, which makes it the selected one.
                auto *section = new SelectSection(
                    content, [] {}, name == QLatin1String("Chat"));
                section->setMinimumWidth(320);
                layout->addWidget(section);
                sections << section;
            }
            sheet.addBlock(QStringLiteral("Agenda hovered, Chat selected"), column);
            sheet.resize(420, 320);
            sheet.show();
            sectionScreensEnter(sections[1]);
            QVERIFY(!ScreenCapture::save(sheet, QStringLiteral("select_sections"), dark).isEmpty());
        }
    }

    // The section shown and edited, on white cards as the meeting page shows them.
    void attendees()
    {
        CalendarRig rig;
        const QList<std::pair<int, const char *>> people{
            {17, "Ann"}, {521, "Bo"}, {522, "Carla"}, {523, "Dev"}};
        // An Actor below carries an id, a state and an involvement but no name, so the nicknames
        // are put in here under the same ids. The returned persona is not needed.
        for (const auto &[id, nickname] : people)
            Persona::shared(Json(id), Json{{"version", 1}, {"ts", 10}, {"nickname", nickname}});
        // Four people in four different states, with head, required and optional among them, so
        // one picture covers these combinations.
        const QList<Actor> actors{
            Actor(QStringLiteral("17"), ActorState::attending, ActorInvolvement::head),
            Actor(QStringLiteral("521"), ActorState::iffy, ActorInvolvement::required),
            Actor(QStringLiteral("522"), ActorState::declined, ActorInvolvement::required),
            Actor(QStringLiteral("523"), ActorState::unknown, ActorInvolvement::optional)};
        const auto meeting = screensMeeting();
        ThemeFixture themes;
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            // Fetched again in each turn, after setDark, so both sections are built with the
            // colours of the current theme.
            const EventTheme &theme =
                CorvaneTheme::getCalendarTheme().eventTheme(QStringLiteral("meeting"));
            ScreenSheet sheet(QStringLiteral("Attendees"));
            auto *shown = new SelectSection(
                new MeetingAttendees(actors, theme), [] {}, false);
            // The list is created from actors anew for each theme, so the edited section never
            // works on the one from the turn before. "17" is also the id of the head, Ann.
            auto *edited =
                new SelectSection(new EditAttendees(EditAttendees::ActorList::create(actors), theme,
                                                    {}, QStringLiteral("17"), meeting),
                                  {}, true);
            sheet.addBlock(QStringLiteral("Shown"), shown);
            sheet.addBlock(QStringLiteral("Edited"), edited);
            sheet.resize(520, 560);
            sheet.show();
            QVERIFY(!ScreenCapture::save(sheet, QStringLiteral("attendees"), dark).isEmpty());
        }
    }
};

// The moc file included after this is needed because the Q_OBJECT class is defined in a source
// file and not in a header.
CORVANE_TEST_MAIN(TestEventPartScreens)
#include "tst_event_part_screens.moc"
