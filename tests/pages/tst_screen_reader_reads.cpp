#include "pages/calendar_event/meeting_page.h"
#include "pages/toolbox/database_viewer/database_viewer.h"
#include "support/flush_views.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "utils/corvane/calendar_rig.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/persona.h"
#include "widgets/calendar_theme.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/events/edit_attendees.h"
#include "widgets/events/persona_picker.h"
#include "widgets/general/chat/chat_message_display.h"
#include "widgets/general/controls/drop_down.h"
#include "widgets/view/accessible_control.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "test_registry.h"

namespace {

// What a row builds: the views in a window of their own (in the theme it asks for), and how to
// find the node a screen reader meets there.
struct ReadView
{
    // First: it goes after the window, whose views follow it.
    std::unique_ptr<ThemeFixture> themes;
    std::unique_ptr<QWidget> window;
    std::function<QWidget *()> control;
    // Rather than the control, the part it paints that reads out a text (a message's).
    bool textPart = false;

    QWidget *show(QWidget *view)
    {
        window = std::make_unique<QWidget>();
        window->resize(700, 900);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        window->show();
        flushViews(window.get());
        return view;
    }
};

using ReadBuilder = std::function<void(ReadView &)>;

QAccessibleInterface *readNode(const ReadView &view)
{
    QWidget *control = view.control ? view.control() : nullptr;
    QAccessibleInterface *node = control ? QAccessible::queryAccessibleInterface(control) : nullptr;
    if (!node || !view.textPart)
        return node;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface *part = node->child(i); part && part->textInterface())
            return part;
    }
    return nullptr;
}

QSharedPointer<Persona> readPerson(int id, const QString &nickname)
{
    return Persona::shared(Json(id),
                           Json{{"version", 1}, {"ts", 10}, {"nickname", toStd(nickname)}});
}

// The attendee editor of a meeting of the user (Ann, head) and Bo (required), in the dark
// theme or the light one; Bo's chooser, after `choose` picked another item when given.
ReadBuilder attendeeChooser(bool dark, std::optional<int> choose = std::nullopt)
{
    return [dark, choose](ReadView &view) {
        view.themes = std::make_unique<ThemeFixture>();
        view.themes->setDark(dark);
        readPerson(17, QStringLiteral("Ann"));
        readPerson(521, QStringLiteral("Bo"));
        auto actors = EditAttendees::ActorList::create(QList<Actor>{
            Actor(QStringLiteral("17"), ActorState::attending, ActorInvolvement::head),
            Actor(QStringLiteral("521"), ActorState::iffy, ActorInvolvement::required)});
        const QDateTime start = CalendarRig::at(10, 9);
        const auto event = CalendarRig::load(FakeCalendar::meeting(41, start, start.addSecs(3600)));
        auto *editor = static_cast<EditAttendees *>(view.show(new EditAttendees(
            actors, CorvaneTheme::getCalendarTheme().eventTheme(QStringLiteral("meeting")), {},
            QStringLiteral("17"), event)));
        if (choose)
            editor->involvementChooser(1)->choose(*choose);
        view.control = [editor]() -> QWidget * { return editor->involvementChooser(1); };
    };
}

// The person picker with `typed` in its filter; the view in front of the filter's text, or
// the one behind it (the clear button, shown while there is text).
// The view at one end of a line edit: its clear button behind the text, or the picture before it
// (the hint over the whole field is at neither).
QWidget *fieldEnd(const QLineEdit *field, bool behindText)
{
    const int middle = field->width() / 2;
    for (QWidget *child : field->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect place = child->geometry();
        if (child->isVisible() && (behindText ? place.left() > middle : place.right() < middle))
            return child;
    }
    return nullptr;
}

ReadBuilder pickerFilter(const QString &typed, bool behindText)
{
    return [typed, behindText](ReadView &view) {
        auto *picker = static_cast<PersonaPicker *>(view.show(new PersonaPicker(nullptr, {})));
        QLineEdit *field = picker->filterField();
        field->setText(typed);
        flushViews(view.window.get());
        view.control = [field, behindText] { return fieldEnd(field, behindText); };
    };
}

// The developer's table browser over an empty database, `typed` in its filter.
ReadBuilder tableBrowserFilter(const QString &typed)
{
    return [typed](ReadView &view) {
        auto folder = std::make_shared<QTemporaryDir>();
        auto *browser = static_cast<toolbox::database_viewer::DatabaseViewer *>(
            view.show(new toolbox::database_viewer::DatabaseViewer(
                folder->filePath(QStringLiteral("empty.sqlite")))));
        QLineEdit *field = browser->filterField();
        field->setText(typed);
        flushViews(view.window.get());
        // The folder lasts as long as the row's view.
        view.control = [field, folder] { return fieldEnd(field, true); };
    };
}

// A meeting page's discussion pill (`name`: "discussion" under the header, "chatDiscussion"
// in the Chat section) of a meeting on the server or of a new one.
ReadBuilder discussionPill(const char *name, bool saved)
{
    return [name, saved](ReadView &view) {
        QSharedPointer<CalendarEvent> event;
        if (saved) {
            const QDateTime start = CalendarRig::at(10, 9);
            event = CalendarRig::load(FakeCalendar::meeting(12, start, start.addSecs(2700),
                                                            {{FakeCalendar::me, 100, 100}}));
        } else {
            CalendarEventCreateOptions options;
            options.duration = std::chrono::minutes(30);
            event = CalendarEvent::create(QStringLiteral("meeting"), false, CalendarRig::at(11, 10),
                                          options);
        }
        QWidget *page = view.show(new MeetingPage(event));
        view.control = [page, name] { return page->findChild<QWidget *>(QLatin1String(name)); };
    };
}

// The person picker opened over a page: the dialog itself.
ReadBuilder personPicker()
{
    return [](ReadView &view) {
        QWidget *page = view.show(new QWidget);
        auto shown = startTask(showPersonaPicker({}, page, nullptr));
        flushViews(view.window.get());
        QWidget *window = view.window.get();
        // The opening lasts as long as the row's view.
        view.control = [window, shown]() -> QWidget * {
            DialogHost *host = DialogHost::of(window);
            return host ? host->topDialog() : nullptr;
        };
    };
}

// A chat message of `html` in its bubble; the part that reads its text.
ReadBuilder messageText(const QString &html)
{
    return [html](ReadView &view) {
        ChatMessageOptions options;
        options.persona = readPerson(23, QStringLiteral("Bo"));
        auto *bubble =
            view.show(new ChatMessageDisplay(ChatMessage::create(html, options), false, false));
        view.control = [bubble]() -> QWidget * { return bubble; };
        view.textPart = true;
    };
}

} // namespace

Q_DECLARE_METATYPE(ReadBuilder)

// What a screen reader reads, and can do, where a person meets the calendar's and the chat's
// views: the node's role, its name and its actions. Each row is a place where it once read too
// little (a name that told nothing, a button that did nothing).
class TestScreenReaderReads : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        SessionFixture::initProcess();
        installAccessibleControls();
    }
    void init() { m_calendar = std::make_unique<CalendarRig>(); }
    void cleanup()
    {
        m_calendar.reset();
        ProcessState::reset();
    }

    void reads_data()
    {
        QTest::addColumn<ReadBuilder>("build");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("actions");

        const QStringList press{QAccessibleActionInterface::pressAction()};
        const int button = QAccessible::Button;
        QTest::newRow("an attendee's chooser tells whose it is and its value")
            << attendeeChooser(false) << int(QAccessible::ComboBox) << "Bo: Required" << press;
        QTest::newRow("so it does in the dark")
            << attendeeChooser(true) << int(QAccessible::ComboBox) << "Bo: Required" << press;
        QTest::newRow("and with the value chosen anew")
            << attendeeChooser(false, 0) << int(QAccessible::ComboBox) << "Bo: Head" << press;
        QTest::newRow("the filter's search picture adorns the field, it is no button")
            << pickerFilter({}, false) << int(QAccessible::Client) << "" << QStringList{};
        QTest::newRow("the filter's clear button tells what it does")
            << pickerFilter(QStringLiteral("sa"), true) << button << "Clear the filter" << press;
        QTest::newRow("so does the table browser's")
            << tableBrowserFilter(QStringLiteral("get")) << button << "Clear the filter" << press;
        QTest::newRow("the discussion button opens the discussion")
            << discussionPill("discussion", true) << button << "Discussion" << press;
        QTest::newRow("the Chat section's pill opens the discussion")
            << discussionPill("chatDiscussion", true) << button << "Open the discussion" << press;
        QTest::newRow("a new meeting's discussion button is no button")
            << discussionPill("discussion", false) << int(QAccessible::Pane) << "Discussion"
            << QStringList{};
        QTest::newRow("nor is its Chat section's pill")
            << discussionPill("chatDiscussion", false) << int(QAccessible::Pane) << "Discussion"
            << QStringList{};
        QTest::newRow("the person picker is a dialog named for what it is for")
            << personPicker() << int(QAccessible::Dialog) << "Choose people" << QStringList{};
        QTest::newRow("a picture in a message reads as its words")
            << messageText(QStringLiteral("The pier: <img src=\"file:///srv/pier-1962.png\" "
                                          "alt=\"Pier drawing 1962\">"))
            << int(QAccessible::StaticText) << "The pier: Picture: Pier drawing 1962"
            << QStringList{};
        QTest::newRow("a picture without words reads as its file's name")
            << messageText(QStringLiteral("Before<br><img src=\"file:///srv/pier-1962.png\">"))
            << int(QAccessible::StaticText) << "Before\nPicture: pier-1962.png" << QStringList{};
    }
    void reads()
    {
        QFETCH(ReadBuilder, build);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QStringList, actions);
        ReadView view;
        build(view);
        QAccessibleInterface *node = readNode(view);
        QVERIFY(node);
        QCOMPARE(int(node->role()), role);
        QCOMPARE(node->text(QAccessible::Name), name);
        QAccessibleActionInterface *action = node->actionInterface();
        QCOMPARE(action ? action->actionNames() : QStringList{}, actions);
    }

private:
    std::unique_ptr<CalendarRig> m_calendar;
};

CORVANE_TEST_MAIN(TestScreenReaderReads)
#include "tst_screen_reader_reads.moc"
