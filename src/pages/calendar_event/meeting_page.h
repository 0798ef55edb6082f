#pragma once

#include "framework/enum_table.h"
#include "framework/lifeline.h"
#include "utils/corvane/actor.h"
#include "utils/corvane/calendar_event_changes.h"
#include "widgets/events/event_text_field.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSharedPointer>

#include <memory>
#include <optional>

class AppContainer;
class CalendarEvent;
class ChatDrawerHost;
class EditAttendees;
class EventGoneLine;
class EventPageBar;
class MeetingOptionsMenu;
class QScrollArea;
class QVBoxLayout;
class SelectSection;
class TrackedChatLinks;

// The section of the meeting page being edited.
enum class EventEditing { none, attendees, summary, agenda, location };

const EnumTable<EventEditing> &enumTableOf(EventEditing);

// One meeting, shown and changed section by section: a title bar with the meeting's project,
// "Done" (for those taking part) and the options drawer; a header with the date picture, the
// summary, the time line (counting down while the meeting runs or starts later today) and the
// attendees' pictures; the discussion button and the icon bar; then the reply line and the
// sections Project, Summary, Date & time, Attendees, Agenda, Location and Chat.
//
// Everything shown is read from the event at each build, so an answer of the server or a
// change from elsewhere shows at once. At most one section is open; its edit is saved when
// another section opens, when a one-line field is completed, when the body is tapped, when the
// application pauses and when the page closes. Only those who may edit the meeting change
// anything, and nobody changes a meeting that was deleted (here, elsewhere, or one the service
// answers it does not have): its page says so and shows no way to edit, reply or finish. A
// meeting made here and not yet on the server opens with its summary open, so that what is
// typed at once is its title; it is created when the page closes, unless it is still exactly as
// it was made; a failed creation keeps it, with a message, and closing its page again tries
// once more. A change that did not reach the service stays shown, and "Done" sends it again.
class MeetingPage : public WatchingWidget
{
    Q_OBJECT
protected:
    // `event()` below is the page's meeting; the widget's own event handler keeps its name.
    using WatchingWidget::event;

public:
    static constexpr int headerHeight = 56;
    static constexpr int avatarSize = 40;
    static constexpr int avatarStep = 8;
    static constexpr int maxAvatars = 3;
    static constexpr double countShift = 30;
    static constexpr double summarySize = 20.4;
    static constexpr double lineSize = 17;
    static constexpr int sectionIndent = 8;
    static constexpr QMargins sectionPadding{12, 8, 12, 8};
    static constexpr int iconBarSize = 42;
    static constexpr std::chrono::minutes secondsWithin{10};
    // How much of a long summary, agenda or location a closed section shows.
    static constexpr qsizetype closedTextChars = 4000;

    explicit MeetingPage(QSharedPointer<CalendarEvent> event, QWidget *parent = nullptr);
    ~MeetingPage() override;

    const QSharedPointer<CalendarEvent> &calendarEvent() const { return m_event; }
    EventEditing editing() const { return m_editing; }
    // The open text section's field; null when none is open.
    EventTextField *editor() const { return m_editor; }
    // The list of the open attendee editor; null when it is not open.
    const QSharedPointer<QList<Actor>> &editedActors() const { return m_editedActors; }
    // The section shown under its title ("Project", "Summary", "Date & time", "Attendees",
    // "Agenda", "Location", "Chat").
    SelectSection *section(const QString &title) const { return m_sections.value(title); }
    EventPageBar *bar() const { return m_bar; }
    AppContainer *frame() const { return m_frame; }
    ChatDrawerHost *drawerHost() const { return m_drawer; }
    QWidget *header() const { return m_header; }
    // "+N" beside the attendees' pictures; null for 3 actors or fewer.
    QWidget *moreCount() const { return m_moreCount; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // "This meeting was deleted", shown only for a deleted meeting.
    EventGoneLine *goneLine() const { return m_goneLine; }
    // Whether the user may change the meeting now: an editor of it, and it is not deleted.
    bool editable() const;

    // What the controls do.
    void open(EventEditing section);
    void openAttendees();
    // Saves the open section and closes it, without waiting for the server.
    void save();
    QCoro::Task<> chooseProject();
    void clearProject();
    void togglePublic();
    void openChat();
    void openInBrowser();
    void done();
    void openDrawer();

protected:
    void refresh() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Closes the open section and answers what it changed, read from the field or the list now.
    std::optional<CalendarEventChanges> takeEdit();
    static QCoro::Task<> saveChanges(QSharedPointer<CalendarEvent> event,
                                     std::optional<CalendarEventChanges> changes);
    // Saves the edit of a text section; when the service refuses it while the page is open
    // and no section is, the section opens again holding the words typed, not saved: the
    // meeting shows what the service holds, and nothing typed is lost.
    QCoro::Task<> saveTextEdit(EventEditing section, CalendarEventChanges changes);
    // The text a section shows of the meeting now.
    QString sectionText(EventEditing section) const;
    // The close sequence, run after the page has gone: the last edit, then the creation of a
    // new meeting (unless untouched), then the local copy goes.
    static QCoro::Task<> closeSequence(QSharedPointer<CalendarEvent> event,
                                       std::optional<CalendarEventChanges> changes,
                                       std::shared_ptr<bool> creating);
    void buildBar();
    void buildHeader();
    void buildDiscussionRow();
    void buildSections();
    void scrollTo(const QString &title);
    QWidget *sectionTitle(const QString &title, QWidget *trailing = nullptr) const;
    // Fills the section `title` with `content()` unless it shows the same as it was last built
    // from (`from`, with the page's look); its tap and selection follow either way.
    SelectSection *addSection(const QString &title, const QString &from,
                              const std::function<QWidget *()> &content,
                              std::function<void()> onTap, bool selected);
    // Whether `part` was last built from `from`; remembers `from` when it was not.
    bool unchanged(const QString &part, const QString &from);
    // The look the page is built in: the brightness of the theme around it and of its own, the
    // meeting's theme, the text scale.
    QString lookKey();
    // The text scale the page is shown at (and followed).
    double textScale();
    QWidget *projectContent();
    QWidget *dateTimeContent();
    QWidget *chatContent();
    QWidget *textContent(const QString &text, bool isLocation);
    EventTextField *makeEditor(EventEditing section, const QString &text);

    QSharedPointer<CalendarEvent> m_event;
    EventEditing m_editing = EventEditing::none;
    QPointer<EventTextField> m_editor;
    QSharedPointer<QList<Actor>> m_editedActors;
    TrackedChatLinks *m_links;
    std::shared_ptr<bool> m_creating = std::make_shared<bool>(false);
    bool m_dark = false;
    // Set at the first build, which opens a new meeting's summary.
    bool m_built = false;

    AppContainer *m_frame;
    QWidget *m_page;
    EventPageBar *m_bar;
    QWidget *m_body;
    QWidget *m_header;
    EventGoneLine *m_goneLine;
    QWidget *m_discussionRow;
    QScrollArea *m_scroll;
    QWidget *m_column;
    QVBoxLayout *m_sectionsLayout = nullptr;
    QWidget *m_acceptLine = nullptr;
    QWidget *m_sectionsBox = nullptr;
    // The attendee editor while the attendees are edited.
    QPointer<EditAttendees> m_attendeeEditor;
    QPointer<QWidget> m_moreCount;
    MeetingOptionsMenu *m_menu;
    ChatDrawerHost *m_drawer;
    // Made at the first build and kept: each build fills them anew where what they show changed.
    QHash<QString, SelectSection *> m_sections;
    // What each part of the page (the bar, the header, the discussion row, each section) was
    // last built from: a build that would show the same leaves it as it is, so a screen
    // reader's place, the focus and a press on it stay.
    QHash<QString, QString> m_builtFrom;
    Lifeline m_lifeline; // last: ends before the other members go
};
