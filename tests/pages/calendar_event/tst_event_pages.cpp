#include "framework/app_pause.h"
#include "framework/frame_callbacks.h"
#include "pages/calendar_event/calendar_event_page.h"
#include "pages/calendar_event/calendar_event_screen.h"
#include "pages/calendar_event/event_general_page.h"
#include "pages/calendar_event/event_page_bar.h"
#include "pages/calendar_event/invites_page.h"
#include "pages/calendar_event/meeting_page.h"
#include "pages/calendar_event/memo_page.h"
#include "pages/settings/settings_page_frame.h"
#include "router/app_router.h"
#include "router/page_back_keys.h"
#include "support/flush_views.h"
#include "support/laid_out_blocks.h"
#include "support/process_state.h"
#include "support/reading_order.h"
#include "support/router_window.h"
#include "support/theme_fixture.h"
#include "utils/corvane/calendar_rig.h"
#include "utils/corvane/chat/tracked_chat_links.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/services/calendar_service.h"
#include "utils/extensions/date_format_prefs.h"
#include "utils/extensions/json_kept_text.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/cards/accept_line.h"
#include "widgets/calendar/cards/day_event_card.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/message_bar.h"
#include "widgets/dialogs/not_saved_notices.h"
#include "widgets/events/edit_attendees.h"
#include "widgets/events/event_gone_line.h"
#include "widgets/events/event_text_field.h"
#include "widgets/events/memo_done_mark.h"
#include "widgets/events/persona_picker.h"
#include "widgets/events/select_section.h"
#include "widgets/general/controls/drop_down.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/links/string_rich_text.h"
#include "widgets/general/menu/chat_drawer_host.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/media_query.h"
#include "widgets/view/page_focus.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/view_clock.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>

#include "test_registry.h"

namespace {

constexpr qint64 pageEventId = 12;

Json planningMeeting(const QList<FakeCalendar::ActorEntry> &actors)
{
    const QDateTime start = CalendarRig::at(10, 9);
    Json event = FakeCalendar::meeting(pageEventId, start, start.addSecs(45 * 60), actors);
    event["summary"] = "Planning";
    return event;
}

QSharedPointer<CalendarEvent> loadMeeting(const QList<FakeCalendar::ActorEntry> &actors = {
                                              {FakeCalendar::me, 100, 100}})
{
    return CalendarRig::load(planningMeeting(actors));
}

// The meeting on the service double as well, which answers its saves.
QSharedPointer<CalendarEvent> serverMeeting(FakeCalendar &calendar,
                                            const QList<FakeCalendar::ActorEntry> &actors)
{
    calendar.add(planningMeeting(actors));
    return loadMeeting(actors);
}

// A memo made on the page, not yet on the server: half an hour from 9:00 on 11 March.
QSharedPointer<CalendarEvent> newMemo()
{
    CalendarEventCreateOptions options;
    options.duration = std::chrono::minutes(30);
    return CalendarEvent::create(QStringLiteral("memo"), false, CalendarRig::at(11, 9), options);
}

// A page shown in a window of its own, built and laid out.
template <typename Page> struct Shown
{
    QWidget window;
    QPointer<Page> page;

    template <typename... Args> explicit Shown(Args &&...args)
    {
        window.resize(700, 900);
        page = new Page(std::forward<Args>(args)...);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        window.show();
        settle();
    }

    void settle() { flushViews(&window, 3); }

    // Closes the page as the router does when it leaves it.
    void close() { delete page.data(); }
};

// A meeting's or a memo's page, written to and left as a person does: the meeting's summary
// or the memo's text, then "Done", which leaves the page.
struct ShownEventPage
{
    std::optional<Shown<MeetingPage>> meeting;
    std::optional<Shown<MemoPage>> memo;

    ShownEventPage(const QSharedPointer<CalendarEvent> &event, bool isMemo)
    {
        if (isMemo)
            memo.emplace(event);
        else
            meeting.emplace(event);
    }

    QWidget &window() { return memo ? memo->window : meeting->window; }

    // The text the page shows: the meeting's summary in its closed section, or the memo's field.
    QString text()
    {
        if (memo)
            return memo->page->field()->text();
        auto *shown = meeting->page->section(QStringLiteral("Summary"))
                          ->findChild<StringRichText *>(QStringLiteral("sectionText"));
        return shown ? shown->accessibleText() : QString();
    }
    void type(const QString &text)
    {
        if (memo) {
            memo->page->field()->setPlainText(text);
            return;
        }
        meeting->page->open(EventEditing::summary);
        meeting->settle();
        meeting->page->editor()->setPlainText(text);
    }
    void done()
    {
        if (memo) {
            memo->page->done();
            memo->close();
        } else {
            meeting->page->done();
            meeting->close();
        }
    }
};

// The application's router without its guards in an active window, at a first page whose one
// button has the keyboard: an event page pushed onto it opens as in the client.
struct RoutedEventPage : RouterWindow
{
    AppRouter router{nullptr, nullptr};

    bool open(const QString &eventId)
    {
        if (!show(router, QSize(700, 900)))
            return false;
        router.pushPath(QStringLiteral("/event/") + eventId);
        return router.stack().size() == 2;
    }
    QWidget *page() const { return router.currentPage(); }
    // The accessible name of the control with the keyboard.
    static QString focusedName()
    {
        QWidget *focus = QApplication::focusWidget();
        QAccessibleInterface *accessible =
            focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
        return accessible ? accessible->text(QAccessible::Name) : QString();
    }
};

void tap(QWidget *section)
{
    auto *well = qobject_cast<InkWell *>(section);
    QVERIFY(well);
    well->activate();
}

// A text of `count` lines under a first line `first`.
QString longText(const QString &first, int count)
{
    QStringList lines{first};
    for (int i = 1; i < count; ++i)
        lines << QStringLiteral("Entry %1: crane slot at the north gate, before nine").arg(i);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The event pages: the screen chosen for an event, the raw page, the invitations and the
// meeting and memo pages on the service double.
class TestEventPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void init() { rig = std::make_unique<CalendarRig>(); }
    void cleanup()
    {
        rig.reset();
        AppPause::instance().reset();
        ProcessState::reset();
    }

    void screenChoice_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("fetching");
        QTest::addColumn<QString>("kind");
        QTest::newRow("fetching") << "meeting" << true << "loading";
        QTest::newRow("memo") << "memo" << false << "memo";
        QTest::newRow("memodone") << "memodone" << false << "memo";
        QTest::newRow("meeting") << "meeting" << false << "meeting";
        QTest::newRow("other") << "holiday" << false << "general";
    }
    void screenChoice()
    {
        QFETCH(QString, type);
        QFETCH(bool, fetching);
        QFETCH(QString, kind);
        const QDateTime start = CalendarRig::at(10, 9);
        Json event = type.startsWith(QLatin1String("memo"))
                         ? FakeCalendar::memo(pageEventId, start, QStringLiteral("Buy"),
                                              QStringLiteral("milk"))
                         : FakeCalendar::meeting(pageEventId, start, start.addSecs(1800));
        event["type"] = toStd(type);
        rig->calendar.add(event);
        if (fetching) {
            // An event nobody loaded: the page fetches it and shows "Loading Event" meanwhile.
            Shown<CalendarEventPage> shown(QString::number(pageEventId));
            QCOMPARE(enumName(shown.page->screen()->kind()), QString("loading"));
            QTRY_COMPARE(enumName(shown.page->screen()->kind()), QString("meeting"));
            QCOMPARE(rig->sentArgs(QStringLiteral("calendar.event.get")).size(), 1);
            return;
        }
        const auto loaded = CalendarRig::load(event);
        QCOMPARE(enumName(CalendarEventScreen::kindOf(*loaded)), kind);
        Shown<CalendarEventScreen> shown(loaded);
        QCOMPARE(enumName(shown.page->kind()), kind);
    }

    void generalPage()
    {
        const QDateTime start = CalendarRig::at(13, 9, 30);
        Json event = FakeCalendar::meeting(pageEventId, start, start.addSecs(3600));
        event["type"] = "holiday";
        event["lastmodified"] = start.addMSecs(123).toMSecsSinceEpoch();
        event["tags"] = Json::array({"a", "b"});
        const auto loaded = CalendarRig::load(event);
        Shown<CalendarEventScreen> shown(loaded);
        auto *general = qobject_cast<EventGeneralPage *>(shown.page->shown());
        QVERIFY(general);
        QCOMPARE(general->frame()->findChild<StyledText *>()->text(), QString("Holiday"));
        QCOMPARE(EventGeneralPage::valueText("starttime", loaded->data()["starttime"]),
                 QString("2031-03-13 09:30:00.000"));
        QCOMPARE(EventGeneralPage::valueText("lastmodified", loaded->data()["lastmodified"]),
                 QString("2031-03-13 09:30:00.123"));
        QCOMPARE(EventGeneralPage::valueText("tags", Json::array({"a", "b"})),
                 QString("[\"a\",\"b\"]"));
        QCOMPARE(EventGeneralPage::valueText("summary", Json("x y")), QString("x y"));
    }

    // A member the client keeps as its text shows as the JSON it is, as a parsed one did.
    void generalPageShowsAValueKeptAsText()
    {
        const Json value = Json{{"b", Json::array({1, 2.5, "\u00e9"})}, {"a", nullptr}};
        QCOMPARE(EventGeneralPage::valueText("layout", JsonKeptText::make(value.dump())),
                 fromStd(value.dump()));
    }

    void invitesAcceptAllAndLeave()
    {
        const QDateTime start = ViewClock::now().addDays(1);
        for (qint64 id : {21, 22}) {
            Json invite = FakeCalendar::meeting(id, start, start.addSecs(1800),
                                                {{"23", 100, 100}, {FakeCalendar::me, 25, 50}});
            rig->calendar.add(invite);
            CalendarRig::load(invite);
        }
        QCOMPARE(CalendarService::instance().list(ViewClock::now()).size(), 2);
        rig->fixture.navigator->pushed << Route{};
        Shown<InvitesPage> shown;
        // The page's window paints the frames the page waits for.
        FrameCallbacks::instance().attach(&shown.window);
        QCOMPARE(shown.page->cards().size(), 2);
        shown.page->acceptAll();
        QTRY_COMPARE(rig->sentArgs(QStringLiteral("calendar.event.state.set")).size(), 2);
        // Once the list is empty the page leaves itself, after the frame that shows it empty.
        QTRY_VERIFY(shown.page->emptyText());
        QTRY_COMPARE(rig->fixture.navigator->pops, 1);
    }

    void meetingSummaryThenAgenda()
    {
        const auto event = loadMeeting();
        rig->calendar.add(event->data());
        Shown<MeetingPage> shown(event);
        tap(shown.page->section(QStringLiteral("Summary")));
        QCOMPARE(shown.page->editing(), EventEditing::summary);
        shown.page->editor()->setPlainText(QStringLiteral("  Budget review  "));
        tap(shown.page->section(QStringLiteral("Agenda")));
        QCOMPARE(shown.page->editing(), EventEditing::agenda);
        QCOMPARE(event->summary(), QString("Budget review"));
        QTRY_COMPARE(rig->sentArgs(QStringLiteral("calendar.event.set")).size(), 1);
        QCOMPARE(rig->sentArgs(QStringLiteral("calendar.event.set"))[0]["changes"]["summary"],
                 Json("Budget review"));
        shown.settle();
        QVERIFY(shown.page->section(QStringLiteral("Agenda"))->selected());
    }

    // A long agenda opened by a tap on the text it shows: its field comes into the page's view
    // from its first line, with its section's title (the page had scrolled to where the text
    // shown was). 20,000 lines pasted in over it: the field keeps to the page's view (its
    // section shows whole) and lays out only the lines that can show, also after the page
    // rebuilds (which keeps the field, its focus and its text); a line typed at its end stays
    // in sight, and leaving the page saves it all.
    void meetingLongAgenda()
    {
        Json data = planningMeeting({{FakeCalendar::me, 100, 100}});
        data["description"] = toStd(longText(QStringLiteral("Agenda"), 600));
        rig->calendar.add(data);
        const auto event = CalendarRig::load(data);
        Shown<MeetingPage> shown(event);
        tap(shown.page->section(QStringLiteral("Agenda")));
        shown.settle();
        const QPointer<EventTextField> editor = shown.page->editor();
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        QWidget *viewport = shown.page->scrollArea()->viewport();
        const auto inView = [viewport](QWidget *view) {
            return viewport->rect().contains(
                QRect(view->mapTo(viewport, QPoint(0, 0)), view->size()));
        };
        QTRY_VERIFY(inView(shown.page->section(QStringLiteral("Agenda"))));
        QCOMPARE(editor->verticalScrollBar()->value(), 0);

        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        const QString agenda = longText(QStringLiteral("Agenda"), 20000);
        QGuiApplication::clipboard()->setText(agenda);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor->text(), agenda);
        shown.settle();
        const int section = shown.page->section(QStringLiteral("Agenda"))->height();
        QVERIFY2(section <= viewport->height(), qPrintable(QString::number(section)));
        QVERIFY2(laidOutBlocks(editor->document()) < 2000,
                 qPrintable(QString::number(laidOutBlocks(editor->document()))));

        event->notifyListeners();
        shown.settle();
        QCOMPARE(shown.page->editor(), editor.data());
        QVERIFY(editor->hasFocus());
        QCOMPARE(editor->text(), agenda);
        QVERIFY2(laidOutBlocks(editor->document()) < 2000,
                 qPrintable(QString::number(laidOutBlocks(editor->document()))));

        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, QStringLiteral("Any other business"));
        shown.settle();
        QTRY_VERIFY(editor->viewport()->rect().contains(editor->cursorRect()));
        const QRect caret = editor->cursorRect();
        QTRY_VERIFY(viewport->rect().contains(
            QRect(editor->viewport()->mapTo(viewport, caret.topLeft()), caret.size())));
        shown.close();
        QTRY_COMPARE(rig->sentArgs(QStringLiteral("calendar.event.set")).size(), 1);
        QCOMPARE(rig->sentArgs(QStringLiteral("calendar.event.set"))[0]["changes"]["description"],
                 Json(toStd(agenda + QStringLiteral("\nAny other business"))));
    }

    // Sections opened one after the other by the pointer, as a person does: the press and the
    // release go through the toolkit's delivery, and the pointer rests over the sections while
    // the page builds them anew. Each text typed reaches the service.
    void sectionsByThePointer_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("clicks") << "click";
        QTest::newRow("double clicks") << "double";
        QTest::newRow("built anew while pressed") << "pressed";
    }
    void sectionsByThePointer()
    {
        QFETCH(QString, gesture);
        const auto event = loadMeeting();
        rig->calendar.add(event->data());
        Shown<MeetingPage> shown(event);
        shown.window.resize(700, 2000);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        shown.settle();
        const auto centreOf = [&](const QString &title) {
            SelectSection *section = shown.page->section(title);
            return section->mapTo(&shown.window, section->rect().center());
        };
        // Through the window, as the platform delivers the pointer: the toolkit finds the view
        // under it, keeps the pressed one and tells enters and leaves.
        QWindow *window = shown.window.windowHandle();
        const auto open = [&](const QString &title) {
            const QPoint at = centreOf(title);
            QTest::mouseMove(window, at);
            if (gesture == QLatin1String("double")) {
                QTest::mouseDClick(window, Qt::LeftButton, {}, at);
            } else if (gesture == QLatin1String("pressed")) {
                QTest::mousePress(window, Qt::LeftButton, {}, at);
                event->notifyListeners();
                shown.settle();
                QTest::mouseRelease(window, Qt::LeftButton, {}, centreOf(title));
            } else {
                QTest::mouseClick(window, Qt::LeftButton, {}, at);
            }
            shown.settle();
        };
        const QList<std::pair<QString, QString>> typed = {
            {QStringLiteral("Summary"), QStringLiteral("Budget review")},
            {QStringLiteral("Agenda"), QStringLiteral("Costs first")},
            {QStringLiteral("Location"), QStringLiteral("Room 4")},
        };
        for (const auto &[title, text] : typed) {
            open(title);
            QVERIFY2(shown.page->editor(), qPrintable(title));
            QVERIFY(shown.page->section(title)->selected());
            shown.page->editor()->selectAll();
            QTest::keyClicks(shown.page->editor(), text);
        }
        // A tap on the chat section, which takes none, leaves the location open; closing saves.
        shown.close();
        QTRY_COMPARE(event->summary(), QString("Budget review"));
        QTRY_COMPARE(event->description(), QString("Costs first"));
        QTRY_COMPARE(event->location(), QString("Room 4"));
    }

    // A closed section clicked twice or three times in quick succession, as a person who
    // double-clicks a title does, and the page may build itself anew between the clicks. The
    // platform may pair two presses into a double click (the toolkit then sends a double-click
    // event for the second) or deliver each press as one of its own: a double click made through
    // the accessibility bus on the X server, as the real-window roads make theirs, reaches the
    // client so, and the page has built itself anew before the second press. The section opens
    // once and stays open with the keyboard focus in its field, so the keys that follow land
    // there and are saved.
    void sectionOpenedByRepeatedClicksTakesTyping_data()
    {
        QTest::addColumn<int>("clicks");
        // Whether the toolkit pairs the first two presses into a double click.
        QTest::addColumn<bool>("paired");
        // Whether the page builds itself after each click, and also while a click is held.
        QTest::addColumn<bool>("builtBetween");
        QTest::addColumn<bool>("builtWhileHeld");
        QTest::newRow("double click of presses of their own, built between them")
            << 2 << false << true << false;
        QTest::newRow("double click of presses of their own, built also while held")
            << 2 << false << true << true;
        QTest::newRow("triple click") << 3 << true << false << false;
        QTest::newRow("triple click, built between its clicks") << 3 << true << true << true;
    }
    void sectionOpenedByRepeatedClicksTakesTyping()
    {
        QFETCH(int, clicks);
        QFETCH(bool, paired);
        QFETCH(bool, builtBetween);
        QFETCH(bool, builtWhileHeld);
        // However slowly a busy machine builds the page between the clicks, they stay one run.
        QStyleHints *hints = QGuiApplication::styleHints();
        const int interval = hints->mouseDoubleClickInterval();
        hints->setMouseDoubleClickInterval(60000);
        const auto restore = qScopeGuard([&] { hints->setMouseDoubleClickInterval(interval); });
        const auto event = loadMeeting();
        rig->calendar.add(event->data());
        Shown<MeetingPage> shown(event);
        shown.window.resize(700, 2000);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        shown.settle();
        SelectSection *agenda = shown.page->section(QStringLiteral("Agenda"));
        // On the section's title, where a person aims.
        const QPoint at = agenda->mapTo(&shown.window, QPoint(40, agenda->height() / 4));
        QWindow *window = shown.window.windowHandle();
        QTest::mouseMove(window, at);
        // As the platform stamps them: well after any click before, and paired presses within
        // the double-click interval of each other; a press of its own is stamped beyond it
        // (while it comes as soon after the one before).
        ulong stamp = ulong(QTest::lastMouseTimestamp) + 2 * 60000;
        const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            stamp += type == QEvent::MouseButtonPress && !paired ? 2 * 60000 : 20;
            qt_handleMouseEvent(window, at, window->mapToGlobal(at), buttons, Qt::LeftButton, type,
                                {}, int(stamp));
        };
        for (int click = 0; click < clicks; ++click) {
            send(QEvent::MouseButtonPress, Qt::LeftButton);
            if (builtWhileHeld)
                shown.settle();
            send(QEvent::MouseButtonRelease, Qt::NoButton);
            if (builtBetween)
                shown.settle();
        }
        QTest::lastMouseTimestamp = int(stamp + 2 * 60000);
        shown.settle();
        QCOMPARE(shown.page->editing(), EventEditing::agenda);
        QVERIFY(agenda->selected());
        EventTextField *editor = shown.page->editor();
        QVERIFY(editor && editor->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        // Typed wherever the keyboard's focus is, as the platform sends keys.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Costs first"));
        shown.settle();
        QCOMPARE(shown.page->editor(), editor);
        QCOMPARE(editor->text(), QStringLiteral("Costs first"));
        shown.close();
        QTRY_COMPARE(event->description(), QString("Costs first"));
    }

    // The dialogs a meeting's sections open stand at the page's text scale, which the page's own
    // frame sets (the developer's override), not at the window's.
    void meetingDialogsTakeThePageTextScale_data()
    {
        QTest::addColumn<QString>("section");
        QTest::newRow("Date & time") << "Date & time";
        QTest::newRow("Project") << "Project";
    }
    void meetingDialogsTakeThePageTextScale()
    {
        QFETCH(QString, section);
        ThemeFixture themes;
        Provider::provideRoot(&themes.settings());
        themes.settings().setShowDevFloatingTextButton(true);
        themes.settings().setDevTextScaleFactor(1.5);
        const auto event = loadMeeting();
        rig->calendar.add(event->data());
        Shown<MeetingPage> shown(event);
        QTRY_COMPARE(MediaQuery::of(shown.page->frame(), false).textScaleFactor(), 1.5);
        tap(shown.page->section(section));
        QTRY_VERIFY(DialogHost::of(&shown.window) && DialogHost::of(&shown.window)->topDialog());
        QWidget *dialog = DialogHost::of(&shown.window)->topDialog();
        shown.settle();
        QCOMPARE(MediaQuery::of(dialog, false).textScaleFactor(), 1.5);
        // Its words drawn at that scale.
        const auto *words = dialog->findChild<StyledText *>();
        QVERIFY(words && words->isScaled());
        QCOMPARE(words->font().pointSizeF(), words->resolvedStyle().font(1.5).pointSizeF());
    }

    // The "+N" beside the pictures moves them aside by a width that grows with the text scale
    // of the page (its own, set in its frame), as its text does.
    void meetingAvatarCountFollowsThePageTextScale()
    {
        ThemeFixture themes;
        Provider::provideRoot(&themes.settings());
        themes.settings().setShowDevFloatingTextButton(true);
        themes.settings().setDevTextScaleFactor(1.5);
        QList<FakeCalendar::ActorEntry> entries{{FakeCalendar::me, 100, 100}};
        for (int i = 1; i < 5; ++i)
            entries << FakeCalendar::ActorEntry{QString::number(30 + i), 100, 50};
        Shown<MeetingPage> shown(loadMeeting(entries));
        QTRY_COMPARE(MediaQuery::of(shown.page->frame(), false).textScaleFactor(), 1.5);
        shown.settle();
        QVERIFY(shown.page->moreCount());
        QCOMPARE(shown.page->moreCount()->minimumWidth(), int(MeetingPage::countShift * 1.5));
    }

    // In a narrow window at a large text the meeting's sections stand within the list, beside
    // its scroll bar: no row is wider than the window (the chat's counts ran on in one line,
    // and every section with them, under the bar and past the window's edge).
    void meetingFitsANarrowWindow_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("text at 1") << 1.0;
        QTest::newRow("text at 1.5") << 1.5;
    }
    void meetingFitsANarrowWindow()
    {
        QFETCH(double, scale);
        ThemeFixture themes;
        Provider::provideRoot(&themes.settings());
        themes.settings().setShowDevFloatingTextButton(true);
        themes.settings().setDevTextScaleFactor(scale);
        // A discussion with counts of two figures.
        rig->service().answerCommand(QStringLiteral("chat.channel.links"),
                                     FakeReply::apiSuccess(Json{{"unread", 12},
                                                                {"total", 40},
                                                                {"total-files", 10},
                                                                {"unread-files", 10},
                                                                {"total-contacts", 20},
                                                                {"unread-contacts", 10},
                                                                {"unreadLinks", 0},
                                                                {"links", Json::array()}}));
        Corvane::instance().changes()["chat"] = 1;
        const auto event = serverMeeting(rig->calendar, {{FakeCalendar::me, 100, 100}});
        Shown<MeetingPage> shown(event);
        QTRY_COMPARE(MediaQuery::of(shown.page->frame(), false).textScaleFactor(), scale);
        QTRY_VERIFY(TrackedChatLinks::shared(event->linkId()).links());
        // The window's least size.
        shown.window.resize(600, 450);
        shown.settle();
        const auto *list = shown.page->findChild<QScrollArea *>();
        QVERIFY(list && list->widget());
        QTRY_VERIFY2(list->widget()->width() <= list->viewport()->width(),
                     qPrintable(QStringLiteral("%1 wide in %2")
                                    .arg(list->widget()->width())
                                    .arg(list->viewport()->width())));
    }

    // The page is told of every change poll that touches its meeting or its discussion; a part
    // whose values are the same stays as it is (a screen reader keeps its place, a press its
    // control), and a changed value builds only the part that shows it.
    void partsBuiltOnlyWhenWhatTheyShowChanged()
    {
        const auto event = loadMeeting();
        rig->calendar.add(event->data());
        Shown<MeetingPage> shown(event);
        // The account's clock preference arrives after the sign-in and changes the times shown.
        QTRY_VERIFY(DateFormatPrefs::h24());
        shown.settle();
        const auto content = [&](const char *title) {
            return QPointer<QWidget>(shown.page->section(QLatin1String(title))->child());
        };
        const auto named = [&](const char *name) {
            return QPointer<QWidget>(shown.page->findChild<QWidget *>(QLatin1String(name)));
        };
        const QPointer<QWidget> summary = content("Summary");
        const QPointer<QWidget> agenda = content("Agenda");
        const QPointer<QWidget> chat = content("Chat");
        const QPointer<QWidget> header = named("headerSummary");
        const QPointer<QWidget> discussion = named("discussion");
        QVERIFY(summary && agenda && chat && header && discussion);

        event->notifyListeners();
        TrackedChatLinks::shared(event->linkId()).notifyListeners();
        shown.settle();
        QCOMPARE(content("Summary"), summary);
        QCOMPARE(content("Agenda"), agenda);
        QCOMPARE(content("Chat"), chat);
        QCOMPARE(named("headerSummary"), header);
        QCOMPARE(named("discussion"), discussion);

        Json changed = planningMeeting({{FakeCalendar::me, 100, 100}});
        changed["description"] = "Costs first";
        CalendarRig::load(changed);
        shown.settle();
        QVERIFY(content("Agenda") != agenda);
        QCOMPARE(content("Summary"), summary);
        QCOMPARE(content("Chat"), chat);
        QCOMPARE(named("headerSummary"), header);
    }

    // A closed section shows the start of a long agenda and says how long it is; opening it
    // edits the whole text.
    void longAgendaShownByItsStart()
    {
        QString agenda;
        for (int i = 1; i <= 400; ++i)
            agenda += QStringLiteral("Item %1: crane slot, see harbour.example.com/slots\n").arg(i);
        Json meeting = planningMeeting({{FakeCalendar::me, 100, 100}});
        meeting["description"] = agenda.toStdString();
        const auto event = CalendarRig::load(meeting);
        rig->calendar.add(event->data());
        Shown<MeetingPage> shown(event);
        auto *shownText =
            shown.page->section(QStringLiteral("Agenda"))->findChild<StringRichText *>();
        QVERIFY(shownText);
        QVERIFY(shownText->accessibleText().size() < MeetingPage::closedTextChars + 40);
        QVERIFY(shownText->accessibleText().startsWith(QStringLiteral("Item 1: crane slot")));
        QVERIFY(shownText->accessibleText().endsWith(QStringLiteral(" characters)")));
        tap(shown.page->section(QStringLiteral("Agenda")));
        shown.settle();
        QVERIFY(shown.page->editor());
        QCOMPARE(shown.page->editor()->text(), event->description());
    }

    void meetingCloseSavesOpenLocation()
    {
        const auto event = loadMeeting();
        rig->calendar.add(event->data());
        Shown<MeetingPage> shown(event);
        shown.page->open(EventEditing::location);
        shown.settle();
        shown.page->editor()->setPlainText(QStringLiteral("Room 4 "));
        shown.close();
        QTRY_COMPARE(rig->sentArgs(QStringLiteral("calendar.event.set")).size(), 1);
        QCOMPARE(rig->sentArgs(QStringLiteral("calendar.event.set"))[0]["changes"]["location"],
                 Json("Room 4"));
    }

    void newMeetingAtClose_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("created");
        QTest::addColumn<bool>("kept");
        QTest::newRow("untouched") << false << false << 0 << false;
        QTest::newRow("edited") << true << false << 1 << false;
        QTest::newRow("edited, refused") << true << true << 1 << true;
    }
    void newMeetingAtClose()
    {
        QFETCH(bool, edited);
        QFETCH(bool, refused);
        QFETCH(int, created);
        QFETCH(bool, kept);
        if (refused)
            rig->service().answerCommand(QStringLiteral("calendar.event.new"),
                                         FakeReply::apiFailure("no"));
        CalendarEventCreateOptions options;
        options.duration = std::chrono::minutes(30);
        const auto event = CalendarEvent::create(QStringLiteral("meeting"), false,
                                                 CalendarRig::at(11, 10), options);
        Shown<MeetingPage> shown(event);
        NotSavedNotices::install(&shown.window);
        if (edited) {
            shown.page->open(EventEditing::summary);
            shown.settle();
            shown.page->editor()->setPlainText(QStringLiteral("Kick-off"));
        }
        shown.close();
        QTRY_COMPARE(AppPause::instance().inFlight(), 0);
        QCOMPARE(rig->sentArgs(QStringLiteral("calendar.event.new")).size(), created);
        QCOMPARE(rig->sentArgs(QStringLiteral("calendar.event.set")).size(), 0);
        QCOMPARE(!event->isDeleted(), kept);
        if (refused) {
            QTRY_VERIFY(MessageBar::of(&shown.window));
            QTRY_COMPARE(MessageBar::of(&shown.window)->text(),
                         QString("Could not save the new meeting “Kick-off”: the service "
                                 "refused it"));
        }
    }

    // An event page opens with the keyboard where its person goes first, never on Back: a new
    // meeting in its summary, a memo in its text, a meeting on its first control below the bar.
    void eventPagesOpenWhereTheirPersonGoesFirst_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("focused");
        QTest::newRow("new meeting") << "new meeting"
                                     << "Meeting summary";
        QTest::newRow("new memo") << "new memo"
                                  << "Memo text";
        QTest::newRow("meeting") << "meeting"
                                 << "Attendees";
    }
    void eventPagesOpenWhereTheirPersonGoesFirst()
    {
        QFETCH(QString, kind);
        QFETCH(QString, focused);
        CalendarEventCreateOptions options;
        options.duration = std::chrono::minutes(30);
        const auto event = kind == QLatin1String("meeting")
                               ? serverMeeting(rig->calendar, {{FakeCalendar::me, 100, 100}})
                               : CalendarEvent::create(kind == QLatin1String("new memo")
                                                           ? QStringLiteral("memo")
                                                           : QStringLiteral("meeting"),
                                                       false, CalendarRig::at(11, 10), options);
        RoutedEventPage routed;
        QVERIFY(routed.open(event->id()));
        QTRY_COMPARE(RoutedEventPage::focusedName(), focused);
        QVERIFY(routed.page()->isAncestorOf(QApplication::focusWidget()));
        // Nothing takes it away once the page has built.
        QTest::qWait(50);
        QCOMPARE(RoutedEventPage::focusedName(), focused);
    }

    // Typed at once on a new meeting's page, "Site visit" is its title: the Space neither
    // leaves the page nor drops the meeting.
    void typingAtOnceOnANewMeetingIsItsTitle()
    {
        CalendarEventCreateOptions options;
        options.duration = std::chrono::minutes(30);
        const auto event = CalendarEvent::create(QStringLiteral("meeting"), false,
                                                 CalendarRig::at(11, 10), options);
        RoutedEventPage routed;
        QVERIFY(routed.open(event->id()));
        QTRY_VERIFY(qobject_cast<EventTextField *>(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Site visit"));
        QCOMPARE(routed.router.stack().size(), 2);
        auto *page = routed.page()->findChild<MeetingPage *>();
        QVERIFY(page && page->editor());
        QCOMPARE(page->editor()->text(), QString("Site visit"));
        // Closed, it is made on the server with that title.
        routed.router.pop();
        QTRY_COMPARE(rig->sentArgs(QStringLiteral("calendar.event.new")).size(), 1);
        QCOMPARE(rig->sentArgs(QStringLiteral("calendar.event.new"))[0]["data"]["summary"],
                 Json("Site visit"));
    }

    // A meeting or memo deleted (here, elsewhere, or one the service says it does not have)
    // opens without editing: nothing to open, no reply, no "Done", and a line that says so.
    void deletedEventOpensWithoutEditing_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::newRow("meeting") << false;
        QTest::newRow("memo") << true;
    }
    void deletedEventOpensWithoutEditing()
    {
        QFETCH(bool, memo);
        Json data = memo ? FakeCalendar::memo(pageEventId, CalendarRig::at(10, 9),
                                              QStringLiteral("Groceries"), QStringLiteral("Milk"))
                         : planningMeeting({{FakeCalendar::me, 100, 100}, {"23", 100, 0}});
        data["deleted"] = true;
        const auto event = CalendarRig::load(data);
        QVERIFY(event->isDeleted());
        RoutedEventPage routed;
        QVERIFY(routed.open(event->id()));
        QWidget *page = routed.page();
        QTRY_VERIFY(page->findChild<EventGoneLine *>() &&
                    page->findChild<EventGoneLine *>()->isVisible());
        QCOMPARE(page->findChild<EventGoneLine *>()->text(),
                 memo ? QString("This memo was deleted") : QString("This meeting was deleted"));
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("done")));
        if (memo) {
            auto *memoPage = page->findChild<MemoPage *>();
            QTRY_VERIFY(memoPage->readOnlyText());
            QVERIFY(!memoPage->field());
            // The line stays clear of the folded corner drawn in the body's top right.
            auto *body = memoPage->findChild<QWidget *>(QStringLiteral("memoBody"));
            const auto *line = page->findChild<EventGoneLine *>();
            const QRect corner(body->width() - MemoDoneMark::cornerSize, 0,
                               MemoDoneMark::cornerSize, MemoDoneMark::cornerSize);
            QVERIFY(!QRect(line->mapTo(body, QPoint(0, 0)), line->size()).intersects(corner));
            return;
        }
        auto *meeting = page->findChild<MeetingPage *>();
        QVERIFY(meeting);
        QTRY_VERIFY(meeting->section(QStringLiteral("Chat")));
        QVERIFY(!page->findChild<AcceptLine *>()->isVisible());
        for (const char *title :
             {"Project", "Summary", "Date & time", "Attendees", "Agenda", "Location"}) {
            QVERIFY2(!meeting->section(QString::fromLatin1(title))->hasTap(), title);
            tap(meeting->section(QString::fromLatin1(title)));
            QCOMPARE(meeting->editing(), EventEditing::none);
        }
        QVERIFY(!meeting->findChild<QWidget *>(QStringLiteral("countdown")));
        QVERIFY(!meeting->findChild<QWidget *>(QStringLiteral("clearProject")));
        QVERIFY(!meeting->findChild<TextButton *>(QStringLiteral("startNow"))->isEnabled());
    }

    // A change the service refuses tells the person, naming the meeting, also when the page has
    // gone meanwhile; the meeting shows what the service holds, and a page still open gives the
    // words typed back in their section, so nothing typed is lost.
    void refusedSaveSaysSo_data()
    {
        QTest::addColumn<bool>("done");
        QTest::newRow("saved in the page") << false;
        QTest::newRow("Done") << true;
    }
    void refusedSaveSaysSo()
    {
        QFETCH(bool, done);
        const auto event = serverMeeting(rig->calendar, {{FakeCalendar::me, 100, 100}});
        rig->service().answerCommand(QStringLiteral("calendar.event.set"),
                                     FakeReply::apiFailure("no such event"));
        Shown<MeetingPage> shown(event);
        NotSavedNotices::install(&shown.window);
        shown.page->open(EventEditing::summary);
        shown.settle();
        shown.page->editor()->setPlainText(QStringLiteral("Steel supplier call"));
        if (done) {
            shown.page->done();
            shown.close();
        } else {
            shown.page->save();
        }
        QTRY_COMPARE(rig->sentArgs(QStringLiteral("calendar.event.set")).size(), 1);
        QTRY_VERIFY(MessageBar::of(&shown.window));
        QTRY_COMPARE(MessageBar::of(&shown.window)->text(),
                     QString("Could not save the change to “Planning”: the service refused it"));
        QCOMPARE(event->summary(), QString("Planning"));
        // The page still open gives the words typed back in their section, not saved.
        if (!done) {
            QTRY_COMPARE(shown.page->editing(), EventEditing::summary);
            QCOMPARE(shown.page->editor()->text(), QString("Steel supplier call"));
        }
    }

    // A change that could not reach the service is told, and kept: the page opened again shows
    // the person's text, and its "Done" sends it.
    void unreachableSaveKeepsTheTextForDone_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QString>("told");
        QTest::newRow("meeting") << false
                                 << "Could not save the change to “Steel supplier call”: the "
                                    "service could not be reached";
        QTest::newRow("memo") << true
                              << "Could not save the change to “Steel supplier call”: the "
                                 "service could not be reached";
    }
    void unreachableSaveKeepsTheTextForDone()
    {
        QFETCH(bool, memo);
        QFETCH(QString, told);
        const QString typed = memo ? QStringLiteral("Steel supplier call\nBring the quotes")
                                   : QStringLiteral("Steel supplier call");
        Json data = memo ? FakeCalendar::memo(pageEventId, CalendarRig::at(10, 9),
                                              QStringLiteral("Groceries"), QStringLiteral("Milk"))
                         : planningMeeting({{FakeCalendar::me, 100, 100}});
        rig->calendar.add(data);
        const auto event = CalendarRig::load(data);
        const auto shownText = [&] { return memo ? event->description() : event->summary(); };
        rig->cutOff();
        {
            auto shown = std::make_unique<ShownEventPage>(event, memo);
            NotSavedNotices::install(&shown->window());
            shown->type(typed);
            shown->done();
            QTRY_VERIFY(MessageBar::of(&shown->window()));
            QTRY_COMPARE(MessageBar::of(&shown->window())->text(), told);
        }
        QCOMPARE(shownText(), typed);

        rig->reach();
        ShownEventPage again(event, memo);
        QCOMPARE(again.text(), typed);
        again.done();
        // Sent once: nothing reached the service before.
        QTRY_COMPARE(rig->sentArgs(QStringLiteral("calendar.event.set")).size(), 1);
        QTRY_VERIFY(!event->hasUnsentChange());
        QCOMPARE(shownText(), typed);
    }

    // A meeting's page reads the counts of its discussion at once; a meeting not yet on the
    // server has no discussion, and its page asks the service for none.
    void discussionCountsOnlyOfSavedMeetings_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true;
        QTest::newRow("not yet saved") << false;
    }
    void discussionCountsOnlyOfSavedMeetings()
    {
        QFETCH(bool, saved);
        CalendarEventCreateOptions options;
        options.duration = std::chrono::minutes(30);
        const auto event = saved ? serverMeeting(rig->calendar, {{FakeCalendar::me, 100, 100}})
                                 : CalendarEvent::create(QStringLiteral("meeting"), false,
                                                         CalendarRig::at(11, 10), options);
        // The session has heard a chat change value: the counts are read at all.
        Corvane::instance().changes()["chat"] = 1;
        Shown<MeetingPage> shown(event);
        const TrackedChatLinks &links = TrackedChatLinks::shared(event->linkId());
        if (saved) {
            QTRY_COMPARE(rig->sentArgs(QStringLiteral("chat.channel.links")).size(), 1);
            QCOMPARE(rig->sentArgs(QStringLiteral("chat.channel.links"))[0]["id"],
                     Json(pageEventId));
            return;
        }
        QVERIFY(!links.hasListeners());
        QVERIFY(!links.isUpdating());
        QVERIFY(rig->sentArgs(QStringLiteral("chat.channel.links")).isEmpty());
    }

    void meetingPauseSavesAttendees()
    {
        const auto event = loadMeeting({{FakeCalendar::me, 100, 100}, {"23", 100, 50}});
        rig->calendar.add(event->data());
        Shown<MeetingPage> shown(event);
        shown.page->openAttendees();
        QCOMPARE(shown.page->editing(), EventEditing::attendees);
        // An involvement changed in place is saved with the list.
        (*shown.page->editedActors())[1] =
            shown.page->editedActors()->at(1).copyWith(ActorInvolvement::required);
        AppPause::instance().pause();
        QCOMPARE(shown.page->editing(), EventEditing::none);
        QTRY_COMPARE(rig->sentArgs(QStringLiteral("calendar.event.set")).size(), 1);
        QVERIFY(
            rig->sentArgs(QStringLiteral("calendar.event.set"))[0]["changes"].contains("actors"));
    }

    // The page rebuilds on any change of its meeting, of the settings or of its chat's counts
    // (a message anywhere); the open attendee editor stays through it, with a chooser's open
    // list and the person picker it waits on, whose people reach the saved list.
    void attendeeEditorOutlivesRebuilds_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("the meeting") << "meeting";
        QTest::newRow("the chat counts") << "chat";
        QTest::newRow("the settings") << "settings";
    }
    void attendeeEditorOutlivesRebuilds()
    {
        QFETCH(QString, cause);
        const auto event =
            serverMeeting(rig->calendar, {{FakeCalendar::me, 100, 100}, {"23", 100, 50}});
        const auto dee = Persona::shared(Json(541), Json{{"version", 1}, {"nickname", "Dee"}});
        Shown<MeetingPage> shown(event);
        const auto rebuild = [&] {
            if (cause == QLatin1String("meeting"))
                event->notifyListeners();
            else if (cause == QLatin1String("chat"))
                TrackedChatLinks::shared(event->linkId()).notifyListeners();
            else
                Settings::instance().notifyEveryone();
            shown.settle();
        };
        shown.page->openAttendees();
        shown.settle();
        const QPointer<EditAttendees> editor = shown.page->findChild<EditAttendees *>();
        QVERIFY(editor);

        const QPointer<DropDown> chooser = editor->involvementChooser(1);
        chooser->showPopup();
        QTRY_VERIFY(chooser->view()->isVisible());
        rebuild();
        QVERIFY(editor && chooser);
        QVERIFY(chooser->view()->isVisible());
        chooser->hidePopup();

        auto adding = startTask(editor->addMore());
        PersonaPicker *picker = nullptr;
        QTRY_VERIFY((picker = shown.window.findChild<PersonaPicker *>()));
        rebuild();
        QVERIFY(editor);
        picker->toggle(dee);
        picker->ok();
        QTRY_VERIFY(adding->done);
        shown.settle();
        QCOMPARE(shown.page->findChild<EditAttendees *>(), editor.data());
        QCOMPARE(editor->actors(), shown.page->editedActors());
        QCOMPARE(shown.page->editedActors()->size(), qsizetype(3));
        shown.page->save();
        QTRY_COMPARE(rig->sentArgs(QStringLiteral("calendar.event.set")).size(), 1);
        QVERIFY(
            rig->sentArgs(QStringLiteral("calendar.event.set"))[0]["changes"]["actors"].contains(
                "p541"));
    }

    // A pause closes the editor (saving its list) while the picker is open: the people picked
    // afterwards still join the meeting.
    void attendeesPickedAfterThePause()
    {
        const auto event =
            serverMeeting(rig->calendar, {{FakeCalendar::me, 100, 100}, {"23", 100, 50}});
        const auto dee = Persona::shared(Json(541), Json{{"version", 1}, {"nickname", "Dee"}});
        Shown<MeetingPage> shown(event);
        shown.page->openAttendees();
        shown.settle();
        auto adding = startTask(shown.page->findChild<EditAttendees *>()->addMore());
        PersonaPicker *picker = nullptr;
        QTRY_VERIFY((picker = shown.window.findChild<PersonaPicker *>()));
        AppPause::instance().pause();
        shown.settle();
        QVERIFY(!shown.page->findChild<EditAttendees *>());
        picker->toggle(dee);
        picker->ok();
        QTRY_VERIFY(adding->done);
        QTRY_VERIFY(event->actorMap().contains(QStringLiteral("541")));
        QCOMPARE(event->savingCount(), 0);
    }

    void meetingNonEditor()
    {
        const auto event = loadMeeting({{"23", 100, 100}, {FakeCalendar::me, 100, 50}});
        event->save({});
        QVERIFY(!event->canEdit());
        Shown<MeetingPage> shown(event);
        for (const char *title :
             {"Project", "Summary", "Date & time", "Attendees", "Agenda", "Location"}) {
            tap(shown.page->section(QString::fromLatin1(title)));
            QCOMPARE(shown.page->editing(), EventEditing::none);
        }
        QVERIFY(!shown.page->findChild<QWidget *>(QStringLiteral("clearProject")));
        QVERIFY(!shown.page->findChild<TextButton *>(QStringLiteral("startNow"))->isEnabled());
    }

    void meetingAvatarCount_data()
    {
        QTest::addColumn<int>("actors");
        QTest::addColumn<QString>("more");
        QTest::newRow("3") << 3 << QString();
        QTest::newRow("5") << 5 << QString("+2");
    }
    void meetingAvatarCount()
    {
        QFETCH(int, actors);
        QFETCH(QString, more);
        QList<FakeCalendar::ActorEntry> entries{{FakeCalendar::me, 100, 100}};
        for (int i = 1; i < actors; ++i)
            entries << FakeCalendar::ActorEntry{QString::number(30 + i), 100, 50};
        Shown<MeetingPage> shown(loadMeeting(entries));
        auto *count = qobject_cast<StyledText *>(shown.page->moreCount());
        QCOMPARE(count ? count->text() : QString(), more);
    }

    void memoBlankAndTwoLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("created");
        QTest::newRow("blank") << " \n  \n" << 0;
        QTest::newRow("two lines") << "Buy milk\nand bread" << 1;
    }
    void memoBlankAndTwoLines()
    {
        QFETCH(QString, text);
        QFETCH(int, created);
        const auto memo = newMemo();
        Shown<MemoPage> shown(memo);
        QVERIFY(shown.page->field());
        shown.page->field()->setPlainText(text);
        shown.close();
        QTRY_VERIFY(memo->isDeleted());
        QTRY_COMPARE(AppPause::instance().inFlight(), 0);
        const QList<Json> sent = rig->sentArgs(QStringLiteral("calendar.event.new"));
        QCOMPARE(sent.size(), created);
        if (created) {
            QCOMPARE(sent[0]["data"]["summary"], Json("Buy milk"));
            QCOMPARE(sent[0]["data"]["description"], Json("and bread"));
        }
    }

    // A long memo still going into its field when something other than the user's keys
    // changes it (assistive technology, a drop, an undo, a program): the change stands where it
    // was made in the whole text, and leaving the page saves all of it.
    void memoChangedWhileFilling_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("assistive insert") << "insert";
        QTest::newRow("assistive delete") << "delete";
        QTest::newRow("drop") << "drop";
        QTest::newRow("undo") << "undo";
        QTest::newRow("program") << "program";
        QTest::newRow("assistive delete of every line put in") << "delete loaded";
        QTest::newRow("drop at the end of the lines put in") << "drop at end";
        QTest::newRow("typed after a click at the end of the lines put in") << "click at end";
    }
    void memoChangedWhileFilling()
    {
        QFETCH(QString, route);
        const QString text =
            longText(QStringLiteral("Site diary"), 20 * EventTextField::fillSliceLines);
        const qsizetype secondLine = text.indexOf(QLatin1Char('\n')) + 1;
        Json data = FakeCalendar::memo(pageEventId, CalendarRig::at(10, 9),
                                       QStringLiteral("Site diary"), text.mid(secondLine));
        rig->calendar.add(data);
        const auto memo = CalendarRig::load(data);
        QCOMPARE(memo->description(), text);
        Shown<MemoPage> shown(memo);
        EventTextField *field = shown.page->field();
        QVERIFY(field->isFilling());

        QString expected = text;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
        QVERIFY(accessible && accessible->editableTextInterface());
        // Where the lines put in so far end (the rest still to come goes on after it).
        const int loaded = field->document()->characterCount() - 1;
        QVERIFY(loaded > secondLine && loaded < text.size());
        const auto dropAt = [&](int position, const QString &words) {
            QMimeData dropped;
            dropped.setText(words);
            QTextCursor at(field->document());
            at.setPosition(position);
            // Turned to the place first, as a person drags to it.
            field->setTextCursor(at);
            field->ensureCursorVisible();
            const QPointF point = QRectF(field->cursorRect(at)).center();
            QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton, {});
            QCoreApplication::sendEvent(field->viewport(), &enter);
            QDropEvent drop(point, Qt::CopyAction, &dropped, Qt::LeftButton, {});
            QCoreApplication::sendEvent(field->viewport(), &drop);
        };
        if (route == QLatin1String("insert")) {
            accessible->editableTextInterface()->insertText(int(secondLine),
                                                            QStringLiteral("Gate code 4411\n"));
            expected.insert(secondLine, QStringLiteral("Gate code 4411\n"));
        } else if (route == QLatin1String("delete")) {
            accessible->editableTextInterface()->deleteText(0, 5);
            expected.remove(0, 5);
        } else if (route == QLatin1String("drop")) {
            dropAt(int(secondLine), QStringLiteral("Gate code 4411\n"));
            expected.insert(secondLine, QStringLiteral("Gate code 4411\n"));
        } else if (route == QLatin1String("delete loaded")) {
            accessible->editableTextInterface()->deleteText(0, loaded);
            expected.remove(0, loaded);
        } else if (route == QLatin1String("drop at end")) {
            dropAt(loaded, QStringLiteral(" (gate code 4411)"));
            expected.insert(loaded, QStringLiteral(" (gate code 4411)"));
        } else if (route == QLatin1String("click at end")) {
            // The last line put in is in view: the field is turned to it first.
            QTextCursor end(field->document());
            end.setPosition(loaded);
            field->verticalScrollBar()->setValue(field->verticalScrollBar()->maximum());
            const QPoint point = field->cursorRect(end).center() + QPoint(40, 0);
            QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, point);
            QCOMPARE(field->textCursor().position(), loaded);
            QTest::keyClicks(field, QStringLiteral(" (gate code 4411)"));
            expected.insert(loaded, QStringLiteral(" (gate code 4411)"));
        } else if (route == QLatin1String("undo")) {
            field->undo();
        } else {
            QTextCursor word(field->document());
            word.setPosition(5);
            word.setPosition(10, QTextCursor::KeepAnchor);
            word.insertText(QStringLiteral("notes"));
            expected.replace(5, 5, QStringLiteral("notes"));
        }
        QCOMPARE(field->text(), expected);
        shown.close();
        QTRY_COMPARE(AppPause::instance().inFlight(), 0);
        QCOMPARE(memo->description(), expected);
        const QList<Json> sets = rig->sentArgs(QStringLiteral("calendar.event.set"));
        QCOMPARE(sets.size(), expected == text ? 0 : 1);
        if (!sets.isEmpty()) {
            const qsizetype firstEnd = expected.indexOf(QLatin1Char('\n'));
            QCOMPARE(sets[0]["changes"]["summary"], Json(toStd(expected.left(firstEnd))));
            QCOMPARE(sets[0]["changes"]["description"], Json(toStd(expected.mid(firstEnd + 1))));
        }
    }

    // The user stops being the memo's owner (an answer of the server) while typing in it: its
    // text shows read-only in the same place, and the keyboard focus goes to it straight, not
    // along the page's controls.
    void memoTextKeepsTheFocusWhenItBecomesReadOnly()
    {
        Json data = FakeCalendar::memo(pageEventId, CalendarRig::at(10, 9),
                                       QStringLiteral("Site diary"), QStringLiteral("Gate code"));
        rig->calendar.add(data);
        const auto memo = CalendarRig::load(data);
        Shown<MemoPage> shown(memo);
        QApplication::setActiveWindow(&shown.window);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        QVERIFY(shown.page->field());
        shown.page->field()->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), shown.page->field());

        QStringList went;
        QObject watch;
        connect(qApp, &QApplication::focusChanged, &watch,
                [&](QWidget *, QWidget *now) { went.append(now ? now->objectName() : QString()); });
        data["actors"] =
            Json::array({Json{{"actorid", "p-23"}, {"state", 100}, {"involvement", 100}}});
        CalendarRig::load(data);
        QTRY_VERIFY(shown.page->readOnlyText());
        QTRY_COMPARE(QApplication::focusWidget(), shown.page->readOnlyText());
        // Nothing but letting go came between.
        QVERIFY2(went.size() <= 2, qPrintable(went.join(QLatin1Char(','))));
    }

    void memoPauseThenCloseCreatesOnce()
    {
        const auto memo = newMemo();
        Shown<MemoPage> shown(memo);
        shown.page->field()->setPlainText(QStringLiteral("First"));
        AppPause::instance().pause();
        shown.page->field()->setPlainText(QStringLiteral("First and last"));
        shown.close();
        QTRY_COMPARE(AppPause::instance().inFlight(), 0);
        QCOMPARE(rig->sentArgs(QStringLiteral("calendar.event.new")).size(), 1);
        // The text typed while the creation ran reaches the created memo.
        const QList<Json> sets = rig->sentArgs(QStringLiteral("calendar.event.set"));
        QVERIFY(!sets.isEmpty());
        QCOMPARE(sets.last()["changes"]["summary"], Json("First and last"));
    }

    // A pause drops a new memo that is still blank, but its page stays open: what is typed
    // afterwards makes the memo anew when the page is left or the application pauses again.
    void memoTypedAfterABlankPause_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::newRow("the page closes") << true;
        QTest::newRow("another pause") << false;
    }
    void memoTypedAfterABlankPause()
    {
        QFETCH(bool, closing);
        const auto memo = newMemo();
        Shown<MemoPage> shown(memo);
        AppPause::instance().pause();
        QTRY_VERIFY(memo->isDeleted());
        QVERIFY(shown.page);
        shown.page->field()->setPlainText(QStringLiteral("Typed after\nthe pause"));
        if (closing)
            shown.close();
        else
            AppPause::instance().pause();
        QTRY_COMPARE(AppPause::instance().inFlight(), 0);
        const QList<Json> created = rig->sentArgs(QStringLiteral("calendar.event.new"));
        QCOMPARE(created.size(), 1);
        QCOMPARE(created[0]["data"]["summary"], Json("Typed after"));
        QCOMPARE(created[0]["data"]["description"], Json("the pause"));
        QCOMPARE(created[0]["data"]["starttime"], Json(memo->startTime().toMSecsSinceEpoch()));
        QCOMPARE(rig->sentArgs(QStringLiteral("calendar.event.set")).size(), 0);
        if (!closing) {
            // The page edits the created memo from then on.
            QTRY_VERIFY(!shown.page->memo()->isNew());
            QCOMPARE(shown.page->memo()->description(), QString("Typed after\nthe pause"));
        }
    }

    void memoOfAnotherFollowsServer()
    {
        const QDateTime start = CalendarRig::at(10, 9);
        Json data = FakeCalendar::memo(pageEventId, start, QStringLiteral("Theirs"), QString());
        data["actors"] =
            Json::array({Json{{"actorid", "p-23"}, {"state", 100}, {"involvement", 100}}});
        const auto memo = CalendarRig::load(data);
        Shown<MemoPage> shown(memo);
        QVERIFY(!shown.page->field());
        QVERIFY(shown.page->readOnlyText());
        QVERIFY(!shown.page->findChild<QWidget *>(QStringLiteral("done")));
        QVERIFY(!shown.page->doneMark()->tappable());
        data["summary"] = "Changed elsewhere";
        CalendarRig::load(data);
        shown.settle();
        QCOMPARE(shown.page->readOnlyText()->text(), memo->description());
        QVERIFY(shown.page->readOnlyText()->text().startsWith(QLatin1String("Changed elsewhere")));
    }

    // Esc with the options drawer open closes the drawer and stays on the page; the next Esc
    // leaves the page.
    void backKeyClosesDrawerFirst()
    {
        const auto memo = newMemo();
        Shown<MemoPage> shown(memo);
        int pops = 0;
        PageBackKeys keys(
            &shown.window, [] { return true; }, [&pops] { ++pops; });
        ChatDrawerHost *drawer = shown.page->drawerHost();
        drawer->open();
        QTRY_COMPARE(drawer->openness(), 1.0);
        QTest::keyClick(shown.page->field(), Qt::Key_Escape);
        QCOMPARE(pops, 0);
        QTRY_COMPARE(drawer->openness(), 0.0);
        QTest::keyClick(shown.page->field(), Qt::Key_Escape);
        QCOMPARE(pops, 1);
    }

    void memoDoneMarkAndDateMove()
    {
        const QDateTime start = CalendarRig::at(10, 9);
        Json data = FakeCalendar::memo(pageEventId, start, QStringLiteral("Mine"), QString());
        data["endtime"] = start.addSecs(30 * 60).toMSecsSinceEpoch();
        rig->calendar.add(data);
        const auto memo = CalendarRig::load(data);
        Shown<MemoPage> shown(memo);
        QCOMPARE(shown.page->doneMark()->toolTip(), QString("Mark done"));
        shown.page->toggleDone();
        QTRY_COMPARE(memo->eventType(), QString("memodone"));
        shown.settle();
        QCOMPARE(shown.page->doneMark()->toolTip(), QString("Mark undone"));
        shown.page->moveTo(CalendarRig::at(12, 10));
        QCOMPARE(memo->startTime(), CalendarRig::at(12, 10));
        QCOMPARE(memo->endTime(), CalendarRig::at(12, 10, 30));
    }

    // The option drawers by the keyboard: the settings button opens the drawer with the keyboard
    // on its first control, Tab stays in it while it is open, and Esc closes it and gives the
    // keyboard back to the button.
    void optionDrawersHoldTheKeyboard_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::newRow("meeting") << false;
        QTest::newRow("memo") << true;
    }
    void optionDrawersHoldTheKeyboard()
    {
        QFETCH(bool, memo);
        std::unique_ptr<Shown<MeetingPage>> meeting;
        std::unique_ptr<Shown<MemoPage>> memoPage;
        QWidget *window = nullptr;
        ChatDrawerHost *drawer = nullptr;
        if (memo) {
            memoPage = std::make_unique<Shown<MemoPage>>(newMemo());
            window = &memoPage->window;
            drawer = memoPage->page->drawerHost();
        } else {
            meeting = std::make_unique<Shown<MeetingPage>>(loadMeeting());
            window = &meeting->window;
            drawer = meeting->page->drawerHost();
        }
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QWidget *button = window->findChild<QWidget *>(QStringLiteral("settingsMenu"));
        QVERIFY(button);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        const auto inDrawer = [drawer] {
            QWidget *focus = QApplication::focusWidget();
            return focus && drawer->drawer()->isAncestorOf(focus);
        };
        QTRY_VERIFY(inDrawer());
        QCOMPARE(QApplication::focusWidget(), FocusTrap::chain(drawer->drawer()).value(0));
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Down}) {
            for (int press = 0; press < 20; ++press) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QVERIFY(inDrawer());
            }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(drawer->openness(), 0.0);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), QStringLiteral("settingsMenu"));
    }

    // The open attendee editor's controls come for Tab where it stands, between the section's
    // title and the next section, not after the discussion at the page's end.
    void attendeeEditorInTheTabOrder()
    {
        const auto event =
            serverMeeting(rig->calendar, {{FakeCalendar::me, 100, 100}, {"23", 100, 50}});
        Shown<MeetingPage> shown(event);
        QApplication::setActiveWindow(&shown.window);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        shown.page->openAttendees();
        shown.settle();
        EditAttendees *editor = shown.page->findChild<EditAttendees *>();
        QVERIFY(editor);
        QWidget *addMore = editor->findChild<QWidget *>();
        for (QWidget *control : FocusTrap::chain(editor)) {
            if (QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name) ==
                QLatin1String("Add more")) {
                addMore = control;
                break;
            }
        }
        addMore->setFocus(Qt::TabFocusReason);
        // Through the editor's own controls, then on to the next section.
        QWidget *after = nullptr;
        for (int press = 0; press < 12 && !after; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (!editor->isAncestorOf(QApplication::focusWidget()))
                after = QApplication::focusWidget();
        }
        QVERIFY(after);
        SelectSection *agenda = shown.page->section(QStringLiteral("Agenda"));
        QVERIFY(agenda);
        QVERIFY2(after == agenda || agenda->isAncestorOf(after), qPrintable(after->objectName()));
    }

    // Tab goes through the meeting page and the person picker as they read, from the top down:
    // the bar, the header, the discussion with its location and the answers before the
    // sections (made anew when the meeting changes); the filter and the "Show" pills before the
    // people and the buttons (the pills are made anew at each build).
    void tabFollowsTheScreen_data()
    {
        QTest::addColumn<bool>("picker");
        QTest::newRow("meeting page") << false;
        QTest::newRow("person picker") << true;
    }
    void tabFollowsTheScreen()
    {
        QFETCH(bool, picker);
        const auto event =
            serverMeeting(rig->calendar, {{FakeCalendar::me, 100, 100}, {"23", 100, 50}});
        Shown<MeetingPage> shown(event);
        QApplication::setActiveWindow(&shown.window);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        // A new title and a place from the service: the header and the discussion row's
        // location are made anew, after the sections.
        Json renamed = rig->calendar.event(pageEventId);
        renamed["summary"] = "Planning, moved";
        renamed["location"] = "Pier 4, Harbour Road";
        CalendarEvent::fromSiteList(Json::array({renamed}));
        shown.settle();
        QTRY_COMPARE(shown.page->findChild<OverflowText *>(QStringLiteral("headerSummary"))->text(),
                     QString("Planning, moved"));
        QWidget *from = shown.page->findChild<QWidget *>(QStringLiteral("back"));
        if (picker) {
            shown.page->openAttendees();
            shown.settle();
            QWidget *addMore = nullptr;
            for (QWidget *control : FocusTrap::chain(shown.page->findChild<EditAttendees *>())) {
                if (QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name) ==
                    QLatin1String("Add more"))
                    addMore = control;
            }
            QVERIFY(addMore);
            addMore->setFocus(Qt::TabFocusReason);
            QTest::keyClick(addMore, Qt::Key_Return);
            PersonaPicker *dialog = nullptr;
            QTRY_VERIFY((dialog = shown.window.findChild<PersonaPicker *>()) &&
                        dialog->isVisible());
            shown.settle();
            from = dialog->findChild<QLineEdit *>();
        }
        QVERIFY(from);
        const QList<QWidget *> stops = ReadingOrder::tabWalk(from);
        // The page's bar, header, discussion and sections; the picker's filter, "Show" pill and
        // buttons.
        QVERIFY(stops.size() >= 4);
        QCOMPARE(ReadingOrder::firstBreak(stops), QString());
    }

    // One Return answers one invitation: the keyboard goes to the card that takes the answered
    // one's place, not to the same reply button of the next invitation.
    void oneReturnAnswersOneInvitation()
    {
        const QDateTime start = ViewClock::now().addDays(1);
        for (qint64 id : {21, 22, 23}) {
            Json invite =
                FakeCalendar::meeting(id, start.addSecs(id * 3600), start.addSecs(id * 3600 + 1800),
                                      {{"23", 100, 100}, {FakeCalendar::me, 25, 50}});
            rig->calendar.add(invite);
            CalendarRig::load(invite);
        }
        rig->fixture.navigator->pushed << Route{};
        Shown<InvitesPage> shown;
        FrameCallbacks::instance().attach(&shown.window);
        QApplication::setActiveWindow(&shown.window);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        QTRY_COMPARE(shown.page->cards().size(), 3);
        QWidget *attending = nullptr;
        for (QWidget *control : FocusTrap::chain(shown.page->cards().constFirst())) {
            if (QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name) ==
                QLatin1String("Attending"))
                attending = control;
        }
        QVERIFY(attending);
        attending->setFocus(Qt::TabFocusReason);
        QTest::keyClick(attending, Qt::Key_Return);
        QTRY_COMPARE(rig->sentArgs(QStringLiteral("calendar.event.state.set")).size(), 1);
        QTRY_COMPARE(shown.page->cards().size(), 2);
        // On the card now first, which a second Return opens rather than answers.
        QTRY_VERIFY(qobject_cast<DayEventCard *>(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(50);
        QCOMPARE(rig->sentArgs(QStringLiteral("calendar.event.state.set")).size(), 1);
    }

    // The card that takes an answered one's place comes whole into view with the keyboard, in
    // a low window and at a large text too: not left above the list's top, where Return would
    // open a meeting out of sight.
    void theNextCardComesIntoView_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::newRow("800 x 600") << QSize(800, 600) << 1.0;
        QTest::newRow("600 x 450") << QSize(600, 450) << 1.0;
        QTest::newRow("600 x 450, text at 1.5") << QSize(600, 450) << 1.5;
    }
    void theNextCardComesIntoView()
    {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        MediaQuery::root().setTextScaleFactor(scale);
        const QDateTime start = ViewClock::now().addDays(1);
        for (qint64 id = 21; id <= 26; ++id) {
            Json invite =
                FakeCalendar::meeting(id, start.addSecs(id * 3600), start.addSecs(id * 3600 + 1800),
                                      {{"23", 100, 100}, {FakeCalendar::me, 25, 50}});
            rig->calendar.add(invite);
            CalendarRig::load(invite);
        }
        Shown<InvitesPage> shown;
        shown.window.resize(size);
        FrameCallbacks::instance().attach(&shown.window);
        QApplication::setActiveWindow(&shown.window);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        QTRY_COMPARE(shown.page->cards().size(), 6);
        shown.settle();
        // The third card's answer, reached as a person does: the list scrolled down to it.
        DayEventCard *third = nullptr;
        for (DayEventCard *card : shown.page->cards()) {
            if (card->dayEvent().eventId == QLatin1String("23"))
                third = card;
        }
        QVERIFY(third);
        QWidget *attending = nullptr;
        for (QWidget *control : FocusTrap::chain(third)) {
            if (QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name) ==
                QLatin1String("Attending"))
                attending = control;
        }
        QVERIFY(attending);
        FocusTrap::focus(attending, Qt::TabFocusReason);
        QTest::keyClick(attending, Qt::Key_Return);
        QTRY_COMPARE(shown.page->cards().size(), 5);
        QTRY_VERIFY(qobject_cast<DayEventCard *>(QApplication::focusWidget()));
        auto *card = static_cast<DayEventCard *>(QApplication::focusWidget());
        QCOMPARE(card->dayEvent().eventId, QString("24"));
        shown.settle();
        const auto *list = shown.page->findChild<QScrollArea *>();
        QVERIFY(list);
        QTRY_VERIFY(list->viewport()->rect().contains(
            QRect(card->mapTo(list->viewport(), QPoint()), card->size())));
    }

    // A poll that leaves the invitations as they were builds the page anew in place: the
    // keyboard stays on the reply button a person rests on, of the same card.
    void invitationsPollKeepsTheFocusedReply()
    {
        const QDateTime start = ViewClock::now().addDays(1);
        QList<QSharedPointer<CalendarEvent>> invites;
        for (qint64 id : {21, 22, 23}) {
            Json invite =
                FakeCalendar::meeting(id, start.addSecs(id * 3600), start.addSecs(id * 3600 + 1800),
                                      {{"23", 100, 100}, {FakeCalendar::me, 25, 50}});
            rig->calendar.add(invite);
            invites << CalendarRig::load(invite);
        }
        Shown<InvitesPage> shown;
        QApplication::setActiveWindow(&shown.window);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        QTRY_COMPARE(shown.page->cards().size(), 3);
        DayEventCard *second = nullptr;
        for (DayEventCard *card : shown.page->cards()) {
            if (card->dayEvent().eventId == QLatin1String("22"))
                second = card;
        }
        QVERIFY(second);
        QWidget *maybe = nullptr;
        for (QWidget *control : FocusTrap::chain(second)) {
            if (QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name) ==
                QLatin1String("Maybe"))
                maybe = control;
        }
        QVERIFY(maybe);
        const QPointer<DayEventCard> card = second;
        maybe->setFocus(Qt::TabFocusReason);
        // The change poll loads the same invitations again.
        for (const QSharedPointer<CalendarEvent> &invite : invites)
            CalendarEvent::fromSiteList(
                Json::array({rig->calendar.event(invite->id().toLongLong())}));
        CalendarService::instance().notifyListeners();
        shown.settle();
        QTest::qWait(20);
        QVERIFY(card && !RetiredViews::isRetired(card));
        // The card builds its replies anew and hands the keyboard on to the new "Maybe" after
        // the turn of the build, later on a loaded machine.
        QTRY_VERIFY(QApplication::focusWidget() && card->isAncestorOf(QApplication::focusWidget()));
        QWidget *focus = QApplication::focusWidget();
        QCOMPARE(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name),
                 QString("Maybe"));
    }

    // Esc from the person picker gives the keyboard back to "Add more", which opened it: by
    // keys, and by a click while the keyboard rested where the page opened it.
    void personPickerGivesTheKeyboardBackToAddMore_data()
    {
        QTest::addColumn<bool>("byPointer");
        QTest::newRow("Return") << false;
        QTest::newRow("click") << true;
    }
    void personPickerGivesTheKeyboardBackToAddMore()
    {
        QFETCH(bool, byPointer);
        const auto event =
            serverMeeting(rig->calendar, {{FakeCalendar::me, 100, 100}, {"23", 100, 50}});
        RoutedEventPage routed;
        QVERIFY(routed.open(event->id()));
        MeetingPage *page = nullptr;
        QTRY_VERIFY((page = routed.page()->findChild<MeetingPage *>()));
        page->openAttendees();
        EditAttendees *editor = nullptr;
        QTRY_VERIFY((editor = page->findChild<EditAttendees *>()) && editor->isVisible());
        QWidget *addMore = nullptr;
        QTRY_VERIFY([&] {
            for (QWidget *control : FocusTrap::chain(editor)) {
                if (QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name) ==
                    QLatin1String("Add more"))
                    addMore = control;
            }
            return addMore != nullptr;
        }());
        if (byPointer) {
            QVERIFY(QApplication::focusWidget() && QApplication::focusWidget() != addMore);
            QTest::mouseClick(addMore, Qt::LeftButton);
        } else {
            addMore->setFocus(Qt::TabFocusReason);
            QTest::keyClick(addMore, Qt::Key_Return);
        }
        QTRY_VERIFY(routed.window.findChild<PersonaPicker *>());
        QTRY_VERIFY(QApplication::focusWidget() != addMore);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!routed.window.findChild<PersonaPicker *>() ||
                    !routed.window.findChild<PersonaPicker *>()->isVisible());
        QTRY_COMPARE(RoutedEventPage::focusedName(), QString("Add more"));
        QTest::qWait(50);
        QCOMPARE(RoutedEventPage::focusedName(), QString("Add more"));
        QCOMPARE(routed.router.stack().size(), 2);
    }

private:
    std::unique_ptr<CalendarRig> rig;
};

CORVANE_TEST_MAIN(TestEventPages)
#include "tst_event_pages.moc"
