/*
 * Shows one calendar event as an editable or read-only text and writes each change back through
 * the event's own save(). Typed text goes from the field into m_text in saveText(), then through
 * the static coroutines saveTextOf() and create(), and adopt() brings the created event back to
 * the page. The other controls save their change directly on m_memo. refresh() redraws the bar,
 * strip and body from m_memo, so takeMemo() has to be the way a live page changes events. The
 * coroutines share the m_creating and m_dropped flags with the page by shared pointer, because a
 * save can outlast the page.
 */
#include "pages/calendar_event/memo_page.h"

#include "framework/app_pause.h"
#include "framework/detached.h"
#include "framework/navigator.h"
#include "framework/route.h"
#include "pages/calendar_event/event_page_bar.h"
#include "pages/calendar_event/event_page_frame.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/project.h"
#include "widgets/calendar/cards/privacy_icon.h"
#include "widgets/calendar/cards/project_box_old.h"
#include "widgets/calendar_theme.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/project_picker.h"
#include "widgets/event_theme.h"
#include "widgets/events/event_gone_line.h"
#include "widgets/events/event_text_field.h"
#include "widgets/events/memo_done_mark.h"
#include "widgets/events/memo_options_menu.h"
#include "widgets/general/app_container/app_container.h"
#include "widgets/general/busy/title_spinner.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/menu/chat_drawer_host.h"
#include "widgets/general/text/input_decoration_ex.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/time/simple_date_time.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/page_focus.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The page's body in the memo's panel colour.
class MemoBody : public QWidget
{
public:
    // refresh() sets this and then calls update(); a new value alone would not repaint the body.
    QColor fill;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), fill);
    }
};

} // namespace

MemoPage::MemoPage(QSharedPointer<CalendarEvent> memo, QWidget *parent)
    : WatchingWidget(parent), m_memo(std::move(memo))
{
    setObjectName(QStringLiteral("MemoPage"));
    // m_text and m_lastText start out equal, which refresh() later reads as "not changed here"
    // when a read-only memo gets a new description.
    m_text = m_memo->description();
    m_lastText = m_text;
    Provider::provide(this, m_memo.data());
    watcher().watch(m_memo.data());
    connect(&AppPause::instance(), &AppPause::paused, this, [this] { saveText(); });

    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new EventPageBar([this] { back(); });
    column->addWidget(m_bar);
    m_body = new MemoBody;
    m_body->setObjectName(QStringLiteral("memoBody"));
    column->addWidget(m_body, 1);
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_goneLine = new EventGoneLine(QStringLiteral("memo"));
    m_goneLine->hide();
    auto *goneRow = new QVBoxLayout;
    // Below the folded corner in the body's top right, which would otherwise lie on its end.
    goneRow->setContentsMargins(8, MemoDoneMark::cornerSize, 8, 0);
    goneRow->addWidget(m_goneLine);
    bodyLayout->addLayout(goneRow);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    // No stop of Tab itself: the keyboard goes to what it holds, which scrolls into view.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    bodyLayout->addWidget(m_scroll);

    // The menu and mark callbacks hold the page weakly, so a call that comes after the page is
    // gone does nothing.
    QPointer<MemoPage> self(this);
    m_menu = new MemoOptionsMenu([self](QSharedPointer<CalendarEvent> copy) -> QCoro::Task<> {
        if (self)
            co_await self->takeCopy(std::move(copy));
    });
    // Under the drawer, which lies over the whole body.
    m_mark = new MemoDoneMark([self] {
        if (self)
            self->toggleDone();
    });
    m_mark->setParent(m_body);
    // The mark is in no layout, so the body's resizes are caught in eventFilter() to keep it in
    // its corner.
    m_body->installEventFilter(this);
    m_drawer = new ChatDrawerHost(m_body, m_menu);
    connect(m_menu, &EventOptionsMenu::closeRequested, m_drawer, &ChatDrawerHost::close);

    m_frame = EventPageFrame::install(this, page, m_drawer);
}

MemoPage::~MemoPage()
{
    // The lifeline ends first so that saveText() sees a closing page and, if it has to make the
    // memo anew, only swaps the pointer instead of going through takeMemo(). The disconnect keeps
    // a later pause from calling into a page that is being destroyed.
    m_lifeline.end();
    disconnect(&AppPause::instance(), nullptr, this, nullptr);
    saveText();
}

bool MemoPage::isOwner() const
{
    return m_memo->me().has_value();
}

bool MemoPage::gone() const
{
    return m_memo->isDeleted() && !m_memo->initialData();
}

// Still true for a new memo dropped while blank, as gone() does not count that one. saveText()
// depends on this to reach the branch that makes the memo anew.
bool MemoPage::editable() const
{
    return isOwner() && !gone();
}

void MemoPage::saveText()
{
    // The field holds the newest text. Without one, for a reader or before the first build, m_text
    // stands as it is. The text is taken even when the memo can no longer be edited, so m_text
    // stays current for a later rebuild.
    if (m_field)
        m_text = m_field->text();
    if (!editable())
        return;
    if (*m_dropped && m_memo->isDeleted()) {
        // Dropped while blank, the page still open: what was typed since makes the memo anew,
        // as it stood, rather than going to a memo that exists nowhere.
        if (m_text.trimmed().isEmpty())
            return;
        *m_dropped = false;
        CalendarEventCreateOptions options;
        options.endTime = m_memo->endTime();
        options.project = m_memo->project();
        options.description = m_text;
        QSharedPointer<CalendarEvent> anew = CalendarEvent::create(
            m_memo->eventType(), m_memo->isPublic(), m_memo->startTime(), options);
        // A live page must move its watching and providing to the new memo. Called from the
        // destructor, only the pointer matters, for the save started below.
        if (m_lifeline.isAlive())
            takeMemo(std::move(anew));
        else
            m_memo = std::move(anew);
    }
    // The coroutine gets the memo, the text and both flags by value, so it can go on after the
    // page has closed. This call does not wait for it: saveText() returns while the save may still
    // be running.
    AppPause::instance().keep(
        saveTextOf(QPointer<MemoPage>(this), m_memo, m_text, m_creating, m_dropped),
        QStringLiteral("Saving memo ") + m_memo->id());
}

// Puts the text on the memo, then settles what happens to one that is still new: blank text drops
// it, other text leads to create(). The memo that comes in may already be on the server, and then
// the save is all there is to do.
QCoro::Task<> MemoPage::saveTextOf(QPointer<MemoPage> page, QSharedPointer<CalendarEvent> memo,
                                   QString text, std::shared_ptr<bool> creating,
                                   std::shared_ptr<bool> dropped)
{
    CalendarEventChanges changes;
    changes.description = text;
    // Started before anything else: a memo on the server sends its change on its own.
    QCoro::Task<std::optional<Json>> save = memo->save(std::move(changes));
    if (!memo->isNew()) {
        co_await std::move(save);
        co_return;
    }
    co_await std::move(save);
    // Asked again after the wait, since another save of the same memo may have dropped it or the
    // memo may have changed state meanwhile.
    if (!memo->isNew() || memo->isDeleted())
        co_return;
    // Reads the memo rather than `text`, because a later save may have replaced the description
    // during the wait. Spaces and line breaks alone count as blank.
    if (memo->description().trimmed().isEmpty()) {
        // A blank new memo is dropped without a word to the server.
        memo->kill();
        *dropped = true;
        co_return;
    }
    co_await create(std::move(page), std::move(memo), std::move(creating));
}

QCoro::Task<> MemoPage::create(QPointer<MemoPage> page, QSharedPointer<CalendarEvent> memo,
                               std::shared_ptr<bool> creating)
{
    // One creation at a time, or two saves close together would each create a memo. The call that
    // returns here loses nothing: saveTextOf() has already put its text on the local memo, where
    // the running creation finds it. If "Buy milk" was sent and a pause then saves "Buy milk,
    // eggs", the comparison with sentText below sends the longer text to the created memo.
    if (*creating)
        co_return;
    *creating = true;
    const QString sentText = memo->description();
    QSharedPointer<CalendarEvent> created;
    // The flag must be cleared on failure too; left set, it would make every later creation return
    // at the check above.
    try {
        created = co_await memo->saveNew();
    } catch (...) {
        *creating = false;
        throw;
    }
    *creating = false;
    // Not created: kept in its day, still new (the window's notice says so); the next save
    // tries again.
    if (!created)
        co_return;
    // Text saved on the local memo while the creation ran (the page may have closed since)
    // goes to the created one.
    const QString latest = memo->description();
    if (latest != sentText) {
        CalendarEventChanges changes;
        changes.description = latest;
        co_await created->save(std::move(changes));
    }
    // The page gets the text that the created memo now has, so that anything typed later, even
    // during the save just above, shows up as a difference in adopt().
    if (page)
        page->adopt(created, latest);
}

void MemoPage::takeMemo(QSharedPointer<CalendarEvent> memo)
{
    // The old memo is unwatched while m_memo still holds it, since the assignment may release the
    // last reference to it.
    watcher().unwatch(m_memo.data());
    m_memo = std::move(memo);
    Provider::provide(this, m_memo.data());
    watcher().watch(m_memo.data());
    watcher().markDirty();
}

void MemoPage::adopt(QSharedPointer<CalendarEvent> created, const QString &createdText)
{
    // The switch comes before saveText(), which writes to whatever m_memo is. If the created memo
    // has "Buy milk" and the field says "Buy milk, eggs", the longer text is then saved on the
    // created memo and not on the local one.
    takeMemo(std::move(created));
    m_lastText = m_memo->description();
    // Typed while the creation ran: saved on the created memo, or it would be lost.
    const QString now = m_field ? m_field->text() : m_text;
    if (now != createdText)
        saveText();
}

QCoro::Task<> MemoPage::takeCopy(QSharedPointer<CalendarEvent> copy)
{
    // The text must be saved while m_memo is still the old memo; after takeMemo() it would go to
    // the copy. The copy goes straight to create(), past the blank check in saveTextOf(), so a
    // copy without text is created as well.
    saveText();
    takeMemo(copy);
    m_lastText.clear();
    co_await create(QPointer<MemoPage>(this), std::move(copy), m_creating);
}

void MemoPage::back()
{
    // Only starts the save; the navigation does not wait for it to finish.
    saveText();
    if (const auto navigator = Navigator::instance())
        navigator->replace(Route{QString(), QStringLiteral("/calendar"), {}, {}, {}, {}});
}

void MemoPage::done()
{
    saveText();
    if (const auto navigator = Navigator::instance())
        navigator->replace(ServicesRoute());
}

void MemoPage::toggleDone()
{
    if (!editable())
        return;
    CalendarEventChanges changes;
    // Any type other than "memo" turns back into "memo", so two calls in a row restore the first
    // state. buildBody() uses the same test to draw the mark.
    changes.eventType = m_memo->eventType() == QLatin1String("memo") ? QStringLiteral("memodone")
                                                                     : QStringLiteral("memo");
    detached(m_memo->save(std::move(changes)), QStringLiteral("Marking a memo"));
}

void MemoPage::togglePublic()
{
    // Without a project the flag cannot be changed here, and nothing is saved.
    if (!m_memo->projectId() || gone())
        return;
    CalendarEventChanges changes;
    changes.isPublic = !m_memo->isPublic();
    detached(m_memo->save(std::move(changes)), QStringLiteral("Saving a memo"));
}

void MemoPage::moveTo(const QDateTime &start)
{
    if (!editable())
        return;
    CalendarEventChanges changes;
    changes.startTime = start;
    // Keeps the memo's length: one from 9:00 to 9:30 moved to 14:00 ends at 14:30.
    changes.endTime = start.addMSecs(m_memo->startTime().msecsTo(m_memo->endTime()));
    detached(m_memo->save(std::move(changes)), QStringLiteral("Moving a memo"));
}

QCoro::Task<> MemoPage::chooseProject()
{
    if (!editable())
        co_return;
    const auto alive = m_lifeline.guard();
    // Held for the whole dialog: the page may go on to a created or copied memo while the picker
    // is open, and the choice belongs to the memo it was opened for.
    const QSharedPointer<CalendarEvent> memo = m_memo;
    // From inside the page frame, whose text scale the picker takes.
    const ProjectPickerAnswer answer = co_await showProjectPicker(m_frame, memo->project());
    if (!answer.picked)
        co_return;
    if (answer.project)
        co_await Project::setHead(answer.project);
    CalendarEventChanges changes;
    changes.project = answer.project;
    // A picked answer may carry no project, which means taking the memo out of its project. This
    // flag tells that apart from a change that leaves the project alone.
    changes.setProject = true;
    co_await memo->save(std::move(changes));
    Q_UNUSED(alive);
}

void MemoPage::refresh()
{
    const ThemeData &outer = CorvaneTheme::of(parentWidget() ? parentWidget() : this);
    const EventTheme &theme = CorvaneTheme::calendarThemeOf(outer).eventTheme(*m_memo);
    static_cast<MemoBody *>(m_body)->fill = theme.fullPanelColor();
    m_body->update();
    m_bar->setColor(theme.fullAppBarColor());
    // Following the server: a memo shown read-only takes a new text unless it was changed here.
    const QString description = m_memo->description();
    // With "A" in both m_text and m_lastText, a server change to "B" sets both to "B", and
    // buildBody() shows it. For the owner the field is left alone, so a change from elsewhere does
    // not overwrite what is being typed.
    if (m_lastText != description && !isOwner()) {
        if (m_text == m_lastText)
            m_text = description;
        m_lastText = description;
    }
    m_goneLine->setVisible(gone());
    buildBar();
    buildStrip();
    buildBody();
}

void MemoPage::buildBar()
{
    const EventTheme &theme =
        CorvaneTheme::calendarThemeOf(CorvaneTheme::of(this)).eventTheme(*m_memo);
    const QColor dark =
        theme.fullTitleStyle().colorOr(CorvaneTheme::of(this).color(ColorRole::eventText));
    auto *title = new QWidget;
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(8, 0, 0, 0);
    titleRow->setSpacing(8);
    auto *name = new StyledText(QStringLiteral("Memo"), theme.fullTitleStyle());
    name->setRole(TextRole::titleLarge);
    name->setObjectName(QStringLiteral("memoTitle"));
    titleRow->addWidget(name);
    auto *spinner = new TitleSpinner(m_memo->savingCount() > 0);
    spinner->setObjectName(QStringLiteral("savingSpinner"));
    titleRow->addWidget(spinner);
    titleRow->addStretch(1);
    m_bar->setTitle(title);
    m_bar->setForeground(dark);

    QPointer<MemoPage> self(this);
    // The source-in filter gives the icon the title's colour and keeps its shape.
    auto *dots = new SvgPictureView(IconsWidgets::moreVertical().svg().withFilter(
        std::make_shared<const SvgColorFilter>(SvgColorFilter::sourceIn(dark))));
    dots->setFixedSize(24, 24);
    auto *menu = PillBox::icon(dots, 40, std::nullopt, [self] {
        if (self)
            self->m_drawer->open();
    });
    menu->setObjectName(QStringLiteral("settingsMenu"));
    menu->setAccessibleName(QStringLiteral("Show Settings menu"));
    menu->setToolTip(QStringLiteral("Show Settings menu"));
    QList<QWidget *> actions{menu};
    if (editable()) {
        auto *doneButton = TextButton::text(QStringLiteral("Done"), [self] {
            if (self)
                self->done();
        });
        doneButton->setObjectName(QStringLiteral("done"));
        doneButton->setAccessibleName(QStringLiteral("Done"));
        // It leaves the page: never where the keyboard starts.
        PageFocus::markLeaving(doneButton);
        actions << doneButton;
    }
    m_bar->setActions(actions);
}

void MemoPage::buildStrip()
{
    const EventTheme &theme =
        CorvaneTheme::calendarThemeOf(CorvaneTheme::of(this)).eventTheme(*m_memo);
    // The owner of a deleted memo counts as a reader here, so the project box and the date get
    // empty callbacks.
    const bool owner = editable();
    QPointer<MemoPage> self(this);
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("memoStrip"));
    // The extra 8 is the layout's bottom margin: of the 32 pixels, 24 are left for the controls.
    strip->setMinimumHeight(stripHeight + 8);
    auto *line = new QHBoxLayout(strip);
    line->setContentsMargins(8, 0, 8, 8);
    line->setSpacing(8);
    auto *project = new ProjectBoxOld(m_memo->project(), theme, true,
                                      owner ? PillBox::Action([self] {
                                          if (self)
                                              detached(self->chooseProject(),
                                                       QStringLiteral("Choosing a memo's project"));
                                      })
                                            : PillBox::Action());
    project->setObjectName(QStringLiteral("memoProject"));
    project->setMinimumHeight(stripHeight);
    line->addWidget(project, 1);
    SimpleDateTime::OnChanged onChanged;
    if (owner) {
        onChanged = [self](const QDateTime &start) {
            if (self)
                self->moveTo(start);
        };
    }
    auto *when =
        new SimpleDateTime(m_memo->startTime(), onChanged, theme.summaryStyle(), m_memo->allDay());
    when->setObjectName(QStringLiteral("memoWhen"));
    line->addWidget(when);
    auto *privacy = new PrivacyIcon(*m_memo, privacySize, [self] {
        if (self)
            self->togglePublic();
    });
    line->addWidget(privacy);
    m_bar->setBottom(strip);
    m_strip = strip;
}

void MemoPage::buildBody()
{
    const EventTheme &theme =
        CorvaneTheme::calendarThemeOf(CorvaneTheme::of(this)).eventTheme(*m_memo);
    const bool owner = editable();
    // Taken before any rebuild, as either kind of field is filled from m_text. If the memo is
    // deleted on the server while its owner types, the read-only text that replaces the field
    // shows what was typed so far.
    if (m_field)
        m_text = m_field->text();
    // The field stays while the owner edits: rebuilding it would lose the caret and the focus.
    if (!m_built || owner != m_builtOwner) {
        m_built = true;
        m_builtOwner = owner;
        auto *column = new QWidget;
        column->setAutoFillBackground(false);
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(textPadding);
        // However long the memo, only the lines in view are laid out and painted.
        if (owner) {
            m_field = new EventTextField(m_text, true, theme.descriptionStyle(),
                                         EventTextField::Sizing::fillsPlace);
            m_field->setObjectName(QStringLiteral("memoText"));
            InputDecorationEx::hintNoBorder().applyTo(m_field);
            m_field->setAccessibleName(QStringLiteral("Memo text"));
            // Where the keyboard is as the page opens (`PageFocus`): the owner writes at once.
            FocusTrap::markStart(m_field);
            layout->addWidget(m_field, 1);
        } else {
            // Cleared by hand, since the old field still exists at this point and the pointer
            // would not yet be null by itself. A reader's page must have no field, or saveText()
            // would go on reading the old one.
            m_field = nullptr;
            m_readOnly = new EventTextField(m_text, true, theme.descriptionStyle(),
                                            EventTextField::Sizing::fillsPlace);
            m_readOnly->setObjectName(QStringLiteral("memoText"));
            m_readOnly->setReadOnly(true);
            m_readOnly->setTextInteractionFlags(Qt::TextSelectableByMouse);
            m_readOnly->setAccessibleName(QStringLiteral("Memo text"));
            layout->addWidget(m_readOnly, 1);
        }
        // Retired while it still stands in the list, so that a focus inside it goes to the
        // field built in its place; taken out only then, as setting a widget deletes the old one.
        RetiredViews::retire(m_scroll->widget());
        m_scroll->takeWidget();
        m_scroll->setWidget(column);
        // The scroll area fills what it holds; the memo's panel colour shows through instead.
        column->setAutoFillBackground(false);
    } else if (m_readOnly && m_readOnly->text() != m_text) {
        // Reached only when the text differs, so a refresh for another reason leaves the reader's
        // selection alone.
        m_readOnly->setText(m_text);
    }
    m_mark->setLook(m_memo->eventType() != QLatin1String("memo"), owner, theme.thumbColor(),
                    theme.fullAppBarColor());
    placeMark();
}

void MemoPage::placeMark()
{
    // The position is in the body's coordinates, as the mark is its child: flush with the right
    // edge, at the top. Called after each body build and each resize, because the x depends on the
    // current width.
    m_mark->move(m_body->width() - MemoDoneMark::boxSize, 0);
    m_mark->show();
}

bool MemoPage::eventFilter(QObject *watched, QEvent *event)
{
    // Qt has already given the body its new size when this event arrives, so placeMark() reads the
    // right width. The event is not consumed here; the base class decides on it.
    if (watched == m_body && event->type() == QEvent::Resize)
        placeMark();
    return WatchingWidget::eventFilter(watched, event);
}
