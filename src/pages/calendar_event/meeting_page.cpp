#include "pages/calendar_event/meeting_page.h"

#include "framework/app_pause.h"
#include "framework/detached.h"
#include "framework/log.h"
#include "framework/navigator.h"
#include "framework/route.h"
#include "pages/calendar_event/event_page_bar.h"
#include "pages/calendar_event/event_page_frame.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/chat/tracked_chat_links.h"
#include "utils/corvane/project.h"
#include "utils/settings/settings.h"
#include "widgets/calendar_theme.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/project_info.h"
#include "widgets/dialogs/project_picker.h"
#include "widgets/event_theme.h"
#include "widgets/events/edit_attendees.h"
#include "widgets/events/event_gone_line.h"
#include "widgets/events/event_text_field.h"
#include "widgets/events/meeting_attendees.h"
#include "widgets/events/meeting_options_menu.h"
#include "widgets/events/select_section.h"
#include "widgets/general/app_container/app_container.h"
#include "widgets/general/menu/chat_drawer_host.h"
#include "widgets/general/projects/project_box.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

const EnumTable<EventEditing> &enumTableOf(EventEditing)
{
    static const EnumTable<EventEditing> table("EventEditing",
                                               {
                                                   {EventEditing::none, "none"},
                                                   {EventEditing::attendees, "attendees"},
                                                   {EventEditing::summary, "summary"},
                                                   {EventEditing::agenda, "agenda"},
                                                   {EventEditing::location, "location"},
                                               });
    return table;
}

namespace {

// A plain widget filled with one colour (the page's panels).
class FilledBox : public QWidget
{
public:
    void setFill(const QColor &color)
    {
        if (color == m_fill)
            return;
        m_fill = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_fill);
    }

private:
    QColor m_fill;
};

} // namespace

MeetingPage::MeetingPage(QSharedPointer<CalendarEvent> event, QWidget *parent)
    : WatchingWidget(parent), m_event(std::move(event)),
      m_links(&TrackedChatLinks::shared(m_event->linkId()))
{
    setObjectName(QStringLiteral("MeetingPage"));
    // The reply line, the icon bar and the drawer read the meeting provided above them.
    Provider::provide(this, m_event.data());
    watcher().watch(m_event.data());
    watcher().watch(m_links);
    // A build waits for a press on the page to end: the pressed section stays to take its tap,
    // and a drag selecting text in the open field is not cut short.
    watcher().setHeldWhilePressed(true);
    // A forced read: the counts are fetched again at once. A meeting not yet on the server has
    // no discussion to count, and the service does not know its number.
    if (!m_event->isNew()) {
        m_links->addListener(this);
        m_links->update(true);
    }
    connect(&AppPause::instance(), &AppPause::paused, this, [this] { save(); });

    m_page = new QWidget;
    auto *pageColumn = new QVBoxLayout(m_page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);
    m_bar = new EventPageBar([] {
        if (const auto navigator = Navigator::instance())
            navigator->pop();
    });
    pageColumn->addWidget(m_bar);
    auto *body = new FilledBox;
    m_body = body;
    m_body->setObjectName(QStringLiteral("meetingBody"));
    pageColumn->addWidget(m_body, 1);
    auto *bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(8, 8, 8, 0);
    bodyColumn->setSpacing(6);
    m_header = new QWidget;
    m_header->setObjectName(QStringLiteral("meetingHeader"));
    // At least its height at text scale 1; larger text makes the title and its time line taller.
    m_header->setMinimumHeight(headerHeight);
    m_header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    bodyColumn->addWidget(m_header);
    m_goneLine = new EventGoneLine(QStringLiteral("meeting"));
    m_goneLine->hide();
    bodyColumn->addWidget(m_goneLine);
    m_discussionRow = new QWidget;
    m_discussionRow->setObjectName(QStringLiteral("discussionRow"));
    bodyColumn->addWidget(m_discussionRow);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    // No stop of Tab itself: the keyboard goes to what it holds, which scrolls into view.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_column = new QWidget;
    m_column->setAutoFillBackground(false);
    auto *sections = new QVBoxLayout(m_column);
    sections->setContentsMargins(0, 0, 0, 16);
    sections->setSpacing(0);
    sections->addStretch(1);
    m_scroll->setWidget(m_column);
    // The scroll area fills what it holds; the meeting's panel colour shows through instead.
    m_column->setAutoFillBackground(false);
    bodyColumn->addWidget(m_scroll, 1);
    // A tap on the body that no control takes closes the open section.
    for (QWidget *tappable : {m_body, m_header, m_discussionRow, m_column, m_scroll->viewport()})
        tappable->installEventFilter(this);

    m_menu = new MeetingOptionsMenu;
    m_drawer = new ChatDrawerHost(m_body, m_menu);
    connect(m_menu, &EventOptionsMenu::closeRequested, m_drawer, &ChatDrawerHost::close);

    m_frame = EventPageFrame::install(this, m_page, m_drawer);
}

MeetingPage::~MeetingPage()
{
    m_lifeline.end();
    disconnect(&AppPause::instance(), nullptr, this, nullptr);
    m_links->removeListener(this);
    // The edit is read while the fields still stand; the rest runs after the page has gone.
    std::optional<CalendarEventChanges> changes = takeEdit();
    AppPause::instance().keep(closeSequence(m_event, std::move(changes), m_creating),
                              QStringLiteral("Closing meeting ") + m_event->id());
}

QCoro::Task<> MeetingPage::saveChanges(QSharedPointer<CalendarEvent> event,
                                       std::optional<CalendarEventChanges> changes)
{
    if (changes)
        co_await event->save(std::move(*changes));
}

QCoro::Task<> MeetingPage::closeSequence(QSharedPointer<CalendarEvent> event,
                                         std::optional<CalendarEventChanges> changes,
                                         std::shared_ptr<bool> creating)
{
    co_await saveChanges(event, std::move(changes));
    if (!event->isNew())
        co_return;
    if (event->isDefault()) {
        // Untouched since it was made: nothing goes to the server.
        event->kill();
        co_return;
    }
    if (*creating)
        co_return;
    *creating = true;
    QSharedPointer<CalendarEvent> created;
    try {
        created = co_await event->saveNew();
    } catch (...) {
        *creating = false;
        throw;
    }
    *creating = false;
    // Not created: kept in its day, so that nothing typed is lost (the window's notice says
    // so); its page tries again when it closes.
    if (!created)
        co_return;
    event->kill();
}

std::optional<CalendarEventChanges> MeetingPage::takeEdit()
{
    std::optional<CalendarEventChanges> changes;
    switch (m_editing) {
    case EventEditing::attendees:
        if (m_editedActors) {
            changes.emplace();
            changes->actorList = *m_editedActors;
            m_editedActors.reset();
        }
        break;
    case EventEditing::summary:
        if (m_editor) {
            changes.emplace();
            changes->summary = m_editor->text().trimmed();
        }
        break;
    case EventEditing::agenda:
        if (m_editor) {
            changes.emplace();
            changes->description = m_editor->text().trimmed();
        }
        break;
    case EventEditing::location:
        if (m_editor) {
            changes.emplace();
            changes->location = m_editor->text().trimmed();
        }
        break;
    case EventEditing::none:
        break;
    }
    m_editing = EventEditing::none;
    return changes;
}

bool MeetingPage::editable() const
{
    return m_event->canEdit() && !m_event->isDeleted();
}

void MeetingPage::save()
{
    const EventEditing section = m_editing;
    std::optional<CalendarEventChanges> changes = takeEdit();
    watcher().markDirty();
    if (!changes)
        return;
    if (section == EventEditing::attendees)
        detached(saveChanges(m_event, std::move(changes)), QStringLiteral("Saving a meeting"));
    else
        detached(saveTextEdit(section, std::move(*changes)), QStringLiteral("Saving a meeting"));
}

QString MeetingPage::sectionText(EventEditing section) const
{
    return section == EventEditing::summary  ? m_event->summary()
           : section == EventEditing::agenda ? m_event->description()
                                             : m_event->location();
}

QCoro::Task<> MeetingPage::saveTextEdit(EventEditing section, CalendarEventChanges changes)
{
    const auto alive = m_lifeline.guard();
    const QSharedPointer<CalendarEvent> event = m_event;
    const QString typed = changes.summary       ? *changes.summary
                          : changes.description ? *changes.description
                                                : changes.location.value_or(QString());
    const std::optional<Json> sent = co_await event->save(std::move(changes));
    // Saved, unchanged, or kept as typed (it did not reach the service): nothing to give back.
    if (!alive || sent || sectionText(section) == typed)
        co_return;
    if (m_editing != EventEditing::none || !editable())
        co_return;
    m_editing = section;
    RetiredViews::retire(m_editor.data());
    m_editor = makeEditor(section, typed);
    watcher().markDirty();
}

void MeetingPage::open(EventEditing section)
{
    if (!editable())
        return;
    if (section == EventEditing::attendees) {
        openAttendees();
        return;
    }
    save();
    m_editing = section;
    // The field of the section open until now; this runs inside a tap.
    RetiredViews::retire(m_editor.data());
    m_editor = makeEditor(section, sectionText(section));
    watcher().markDirty();
}

void MeetingPage::openAttendees()
{
    if (editable()) {
        save();
        m_editedActors = QSharedPointer<QList<Actor>>::create(m_event->sortedAttendees());
        m_editing = EventEditing::attendees;
        watcher().markDirty();
    }
    scrollTo(QStringLiteral("Attendees"));
}

EventTextField *MeetingPage::makeEditor(EventEditing section, const QString &text)
{
    const EventTheme &theme =
        CorvaneTheme::calendarThemeOf(CorvaneTheme::of(this)).eventTheme(*m_event);
    const bool multiLine = section == EventEditing::agenda;
    auto *field = new EventTextField(text, multiLine, theme.summaryStyle());
    field->setObjectName(QStringLiteral("sectionEditor"));
    if (section == EventEditing::summary) {
        field->setHint(QStringLiteral("Meeting summary"));
        field->setAccessibleName(QStringLiteral("Meeting summary"));
    } else if (section == EventEditing::agenda) {
        field->setAccessibleName(QStringLiteral("Agenda"));
    } else {
        field->setAccessibleName(QStringLiteral("Location"));
    }
    if (!multiLine)
        connect(field, &EventTextField::completed, this, [this] { save(); });
    return field;
}

QCoro::Task<> MeetingPage::chooseProject()
{
    if (!editable())
        co_return;
    const auto alive = m_lifeline.guard();
    save();
    const QSharedPointer<CalendarEvent> event = m_event;
    // From inside the page frame, whose text scale the picker takes.
    const ProjectPickerAnswer answer = co_await showProjectPicker(m_frame, event->project());
    if (!answer.picked)
        co_return;
    CalendarEventChanges changes;
    changes.project = answer.project;
    changes.setProject = true;
    co_await event->save(std::move(changes));
    if (answer.project)
        co_await Project::setHead(answer.project);
    Q_UNUSED(alive);
}

void MeetingPage::clearProject()
{
    if (!editable())
        return;
    save();
    CalendarEventChanges changes;
    changes.setProject = true;
    detached(saveChanges(m_event, std::move(changes)), QStringLiteral("Clearing a project"));
}

void MeetingPage::togglePublic()
{
    if (!m_event->projectId() || !editable())
        return;
    save();
    CalendarEventChanges changes;
    changes.isPublic = !m_event->isPublic();
    detached(saveChanges(m_event, std::move(changes)), QStringLiteral("Saving a meeting"));
}

void MeetingPage::openChat()
{
    // A meeting not yet on the server has no discussion.
    if (m_event->isNew())
        return;
    save();
    if (const auto navigator = Navigator::instance())
        navigator->push(EventChatRoute(m_event->id()));
}

void MeetingPage::done()
{
    std::optional<CalendarEventChanges> changes = takeEdit();
    watcher().markDirty();
    // Also with no section open: a change that did not reach the service before goes again.
    detached(saveChanges(m_event, changes.value_or(CalendarEventChanges())),
             QStringLiteral("Saving a meeting"));
    if (const auto navigator = Navigator::instance())
        navigator->replace(ServicesRoute());
}

void MeetingPage::openDrawer()
{
    m_drawer->open();
}

void MeetingPage::scrollTo(const QString &title)
{
    // After the next layout: an opened section changes the heights above it.
    QPointer<MeetingPage> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, title] {
            if (!self)
                return;
            if (SelectSection *section = self->section(title))
                self->m_scroll->ensureWidgetVisible(section, 0, 8);
        },
        Qt::QueuedConnection);
}

bool MeetingPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        Log::note(QStringLiteral("<b style=\"color:green\">Tap</b>"));
        if (m_editing != EventEditing::none)
            save();
    }
    return WatchingWidget::eventFilter(watched, event);
}

void MeetingPage::refresh()
{
    // The preferences shape the times shown (the 24-hour clock, the verbose times): a change of
    // them builds the page again.
    if (!Provider::of<Settings>(this))
        watcher().watch(&Settings::instance());
    const ThemeData &outer = CorvaneTheme::of(parentWidget() ? parentWidget() : this);
    const EventTheme &theme = CorvaneTheme::calendarThemeOf(outer).eventTheme(*m_event);
    CorvaneTheme::showIn(this, theme.cardTheme());
    m_dark = CorvaneTheme::of(this).brightness == Brightness::dark;
    static_cast<FilledBox *>(m_body)->setFill(theme.fullPanelColor());
    m_bar->setColor(theme.fullAppBarColor());
    // The user's own entry follows a reply given while the editor is open.
    if (m_editedActors) {
        if (const std::optional<Actor> me = m_event->me()) {
            for (Actor &actor : *m_editedActors) {
                if (actor.personaId() == me->personaId()) {
                    actor = me->copyWith(actor.involvement());
                    break;
                }
            }
        }
    }
    if (!m_built) {
        m_built = true;
        // A new meeting takes what is typed at once as its title: its page opens with the
        // summary open, and the keyboard in it (`PageFocus`).
        if (m_event->isNew() && editable()) {
            m_editing = EventEditing::summary;
            m_editor = makeEditor(EventEditing::summary, m_event->summary());
            FocusTrap::markStart(m_editor);
        }
    }
    // A deleted meeting is shown, not edited.
    if (m_event->isDeleted() && m_editing != EventEditing::none) {
        m_editing = EventEditing::none;
        m_editedActors.reset();
        RetiredViews::retire(m_editor.data());
    }
    m_goneLine->setVisible(m_event->isDeleted());
    buildBar();
    buildHeader();
    buildDiscussionRow();
    buildSections();
    // The header and the discussion row are made anew at their builds, after the sections:
    // Tab takes the page as it stands, from the bar down.
    const QList<QWidget *> bar = TabOrder::chainOf(m_bar);
    if (!bar.isEmpty())
        TabOrder::follow(bar.last(), {m_body});
}
