// The views of the meeting page, made anew at each build from the meeting as it stands: the
// title bar's title and actions, the header, the discussion row and the sections.

#include "pages/calendar_event/meeting_page.h"

#include "framework/detached.h"
#include "pages/calendar_event/event_page_bar.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/chat/tracked_chat_links.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project.h"
#include "utils/event_links.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/duration_ex.h"
#include "utils/extensions/string_extension.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/cards/accept_line.h"
#include "widgets/calendar/cards/event_icon_bar.h"
#include "widgets/calendar_theme.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/duration_dialog.h"
#include "widgets/dialogs/project_info.h"
#include "widgets/event_theme.h"
#include "widgets/events/edit_attendees.h"
#include "widgets/events/event_text_field.h"
#include "widgets/events/meeting_attendees.h"
#include "widgets/events/select_section.h"
#include "widgets/general/chooser/custom_calendar_date_icon.h"
#include "widgets/general/controls/button_box.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/layout/flow_layout.h"
#include "widgets/general/links/corvane_url.h"
#include "widgets/general/links/string_rich_text.h"
#include "widgets/general/people/attendees_avatars.h"
#include "widgets/general/projects/project_box.h"
#include "widgets/general/projects/project_icon.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/text/unread_text_link.h"
#include "widgets/general/time/countdown_timer.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_data.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/media_query.h"
#include "widgets/view/page_focus.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/view_clock.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The difference of the meeting's end and start comes in the event's own unit; the DurationEx
// texts used in this file are all given microseconds, so each caller converts here.
std::chrono::microseconds lengthOf(const CalendarEvent &event)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(event.duration());
}

// "Mon 10 Mar 9:00" style rows of the Date & time section.
QString timeRowText(const QDateTime &time, bool allDay, const QDateTime &now)
{
    // An all-day meeting shows "All day" in place of the clock time, giving for instance "Mon 10
    // Mar All day". The day part depends on `now`, so the text of an unchanged meeting can differ
    // from one day to the next.
    return DateTimeEx::agendaDay(time, now) + QLatin1Char(' ') +
           (allDay ? QStringLiteral("All day") : DateTimeEx::shortTime(time));
}

// One text of the values a part of the page is built from.
QString builtFrom(const QStringList &values)
{
    // The values are joined with the control character U+001F, so neighbouring values can't run
    // together: {"1", "23"} and {"12", "3"} would both read "123" without it. The result is only
    // compared for equality and is never split again, which is why a text made here may itself be
    // one of the values of another.
    return values.join(QChar(0x1f));
}

// The people of a list as they show: who, their reply and part, and the name read so far.
QString actorsShown(const QList<Actor> &actors)
{
    // The order of the list counts too: the same people sorted differently give another text, and
    // so a new build. The nickname is included because it may become known after the first build;
    // the part is then rebuilt with the name.
    QStringList values;
    for (const Actor &actor : actors) {
        values << actor.personaId() << QString::number(int(actor.state()))
               << QString::number(int(actor.involvement()))
               << Persona::shared(Json(actor.personaId().toStdString()))->nickname();
    }
    return builtFrom(values);
}

// Puts the views side by side in a new box, which becomes their parent. The box itself has no
// parent yet, so the caller must place it in a layout or hand it on. The stretch at the end keeps
// the views packed to the left; a widget that a caller adds afterwards lands behind that stretch,
// at the right edge.
QWidget *row(const QList<QWidget *> &views, int spacing = 8)
{
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    for (QWidget *view : views)
        line->addWidget(view, 0, Qt::AlignVCenter);
    line->addStretch(1);
    return box;
}

} // namespace

// Asking has a side effect: after an answer of false the new text is already stored, and the same
// question would then get true. A caller must therefore go on to rebuild the part in the same
// build, and ask once for each part. The bar, the header, the discussion row and the section
// titles share one table, so their names must stay distinct.
bool MeetingPage::unchanged(const QString &part, const QString &from)
{
    auto found = m_builtFrom.find(part);
    if (found != m_builtFrom.end() && *found == from)
        return true;
    m_builtFrom.insert(part, from);
    return false;
}

// Included in the text of the bar, the header, the discussion row and, through addSection(), each
// section, so a change of theme or text size rebuilds them even when the meeting is the same. A
// page without a parent stands in for its own surroundings, and both brightness values are then
// equal.
QString MeetingPage::lookKey()
{
    const QWidget *around = parentWidget() ? parentWidget() : this;
    return builtFrom({QString::number(int(CorvaneTheme::of(around).brightness)),
                      QString::number(int(CorvaneTheme::of(this).brightness)), m_event->themeName(),
                      QString::number(textScale())});
}

// Not const, because reading the scale also puts the media query under the page's watcher. It
// needs m_header to exist, and since lookKey() calls it, so does the first build of any part.
double MeetingPage::textScale()
{
    // The page's own text scale is set in its frame, below the page itself.
    MediaQuery &query = MediaQuery::of(m_header, false);
    watcher().watch(&query);
    return query.textScaleFactor();
}

void MeetingPage::buildBar()
{
    // The tap handler below keeps a copy of this value. That copy can't go stale, because the
    // value is also in the text the bar is built from: gaining or losing the right to edit makes a
    // new title with a new handler.
    const bool mayEdit = editable();
    // "Done" finishes taking part in a meeting that still is.
    const bool finishes = m_event->me().has_value() && !m_event->isDeleted();
    const QColor titleColor = CorvaneTheme::of(this).color(ColorRole::appBarText);
    // Set before the check for changes, so it is applied at each build, even when the title and
    // the actions are left as they are.
    m_bar->setForeground(titleColor);
    const QSharedPointer<Project> project = m_event->project();
    if (unchanged(QStringLiteral("bar"),
                  builtFrom({lookKey(), project ? project->id() : QString(),
                             project ? project->name().value_or(QString()) : QString(),
                             QString::number(mayEdit), QString::number(finishes)})))
        return;
    // The two fallback texts cover different cases: `emptyText` is for a meeting without a
    // project, `unnamedText` for a project whose name isn't known.
    ProjectBox::Options title;
    title.style = TextStyle{}.withColor(titleColor).withSize(summarySize);
    title.height = 40;
    title.fontSize = summarySize;
    title.color = Qt::transparent;
    title.minWidth = 0;
    title.emptyText = QStringLiteral("No Project");
    title.unnamedText = QStringLiteral("unknown");
    auto *box = new ProjectBox(m_event->project(), title);
    box->setObjectName(QStringLiteral("meetingProject"));
    // The handlers are held by widgets and may run late, so they keep the page through a QPointer,
    // which turns null when the page is destroyed. Each one tests it first. The other builders
    // follow the same pattern.
    QPointer<MeetingPage> self(this);
    box->setOnTap([self, mayEdit] {
        if (!self)
            return;
        self->scrollTo(QStringLiteral("Project"));
        // The same tap chooses a project for those who may edit and shows the present project's
        // details to the others. Both are coroutines, started detached because a tap handler can't
        // wait for them.
        if (mayEdit)
            detached(self->chooseProject(), QStringLiteral("Choosing a meeting's project"));
        else
            detached(showProjectInfo(self, self->m_event->project()),
                     QStringLiteral("Showing a project"));
    });
    m_bar->setTitle(box);

    QList<QWidget *> actions;
    if (finishes) {
        auto *done = TextButton::text(QStringLiteral("Done"), [self] {
            if (self)
                self->done();
        });
        done->setObjectName(QStringLiteral("done"));
        done->setAccessibleName(QStringLiteral("Done"));
        // It leaves the page: never where the keyboard starts.
        PageFocus::markLeaving(done);
        actions << done;
    }
    auto *dots = new SvgPictureView(IconsWidgets::moreVertical().svg().withFilter(
        std::make_shared<const SvgColorFilter>(SvgColorFilter::sourceIn(titleColor))));
    dots->setFixedSize(24, 24);
    auto *menu = PillBox::icon(dots, 40, std::nullopt, [self] {
        if (self)
            self->openDrawer();
    });
    menu->setObjectName(QStringLiteral("settingsMenu"));
    menu->setAccessibleName(QStringLiteral("Show Settings menu"));
    menu->setToolTip(QStringLiteral("Show Settings menu"));
    // The menu is added for everyone, after "Done" where there is one. Without "Done" the list
    // holds the menu alone.
    actions << menu;
    m_bar->setActions(actions);
}

void MeetingPage::buildHeader()
{
    const QDateTime now = ViewClock::now();
    // A deleted meeting counts down to nothing.
    const bool involved = m_event->isInvolved() && !m_event->isDeleted();
    // The length appears in each form of the time line: at the end of the plain text, or as a
    // separate text after the countdown.
    const QString length = DurationEx::shortText(lengthOf(*m_event));
    // The time line counts down to the end, to the start, or is a plain line.
    const QString timeLine =
        involved && m_event->isOngoing(now) ? QStringLiteral("ends")
        : involved && m_event->isLaterToday(now)
            ? QStringLiteral("starts")
            : DateTimeEx::shortDate(m_event->startTime(), now) + QLatin1Char(' ') +
                  (m_event->allDay() ? QStringLiteral("All Day")
                                     : DateTimeEx::shortTime(m_event->startTime())) +
                  QLatin1Char(' ') + length;
    // While a countdown shows, `timeLine` is the constant word "ends" or "starts", so passing time
    // doesn't rebuild the header. The start and end times are listed separately because that word
    // doesn't tell when the countdown's target moved. The whole actor list is compared, not just
    // the pictured ones, because its size also sets the "+N".
    if (unchanged(QStringLiteral("header"),
                  builtFrom({lookKey(), m_event->startTime().toString(Qt::ISODateWithMs),
                             m_event->endTime().toString(Qt::ISODateWithMs), m_event->summary(),
                             timeLine, length, actorsShown(m_event->priorityActorList())})))
        return;
    // A widget can have one layout only, and Qt refuses a second while the first is installed. The
    // old layout has to be deleted before the new one is made; deleting it doesn't delete the
    // widgets it arranged, so these are retired separately first. On the first build layout() may
    // be null, and deleting null does nothing.
    RetiredViews::retireChildren(m_header);
    delete m_header->layout();
    auto *line = new QHBoxLayout(m_header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new CustomCalendarDateIcon(40, 40, m_event->startTime()), 0, Qt::AlignVCenter);

    const EventTheme &theme =
        CorvaneTheme::calendarThemeOf(CorvaneTheme::of(this)).eventTheme(*m_event);
    auto *middle = new QWidget;
    auto *column = new QVBoxLayout(middle);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *summary =
        new OverflowText(m_event->summary(), theme.summaryStyle().withSize(summarySize));
    summary->setObjectName(QStringLiteral("headerSummary"));
    summary->setSoftWrap(false);
    summary->setOverflow(TextOverflow::fade);
    column->addWidget(summary);

    const TextStyle lineStyle = theme.summaryStyle().withSize(lineSize);
    QPointer<MeetingPage> self(this);
    // Makes the countdown followed by the meeting's length. The lambda captures by reference
    // because it runs only within this method, whereas the callbacks it hands to the timer outlive
    // the method and so take their own copy of `self`.
    auto countdown = [&](const QDateTime &target, bool toEnd) {
        CountdownTimer::Options options;
        options.iconName = toEnd ? tr("Ends in") : tr("Starts in");
        // Reaching the target changes no field of the meeting, so the page is marked for a new
        // build here. That build works out `timeLine` again: once the meeting counts as ongoing,
        // "starts" becomes "ends", the texts differ and the timer is replaced by one that runs to
        // the end time.
        options.onDone = [self] {
            if (self)
                self->watcher().markDirty();
        };
        options.icon = [] {
            auto *clock = new SvgPictureView(IconsSmall::clockTimeOutline().svg().withFilter(
                std::make_shared<const SvgColorFilter>(
                    SvgColorFilter::sourceIn(CorvaneColors::fixed(ColorRole::schemeOnPrimary)))));
            return clock;
        };
        // The time left of a meeting under way counts in seconds throughout.
        if (!toEnd)
            options.showSecondsWithin = secondsWithin;
        auto *timer = new CountdownTimer(target, options);
        timer->setObjectName(QStringLiteral("countdown"));
        auto *after = new StyledText(length, lineStyle);
        return row({timer, after});
    };
    // Here `timeLine` is a choice of form rather than a text to show. The plain form can't be
    // mistaken for either word, since it joins date, time and length with two spaces.
    if (timeLine == QLatin1String("ends")) {
        column->addWidget(countdown(m_event->endTime(), true));
    } else if (timeLine == QLatin1String("starts")) {
        column->addWidget(countdown(m_event->startTime(), false));
    } else {
        auto *when = new OverflowText(timeLine, lineStyle);
        when->setObjectName(QStringLiteral("headerTime"));
        when->setSoftWrap(false);
        when->setOverflow(TextOverflow::fade);
        column->addWidget(when);
    }
    // The stretch of 1 gives the middle column the spare width, which keeps the date picture at
    // the left and the people at the right. A long summary fades within the column instead of
    // wrapping.
    line->addWidget(middle, 1);

    const QList<Actor> &actors = m_event->priorityActorList();
    auto *avatars = new AttendeesAvatars(actors, avatarSize, avatarStep, maxAvatars);
    avatars->setObjectName(QStringLiteral("headerAvatars"));
    const int shown = std::min<int>(int(actors.size()), maxAvatars);
    // The first picture takes the full 40 and each further one adds a step of 8: one person gives
    // 40, two give 48, three or more give 56. An empty list still gets 40, as max() keeps the step
    // count from going below zero.
    avatars->setFixedSize(avatarSize + std::max(0, shown - 1) * avatarStep, avatarSize);
    auto *people = new InkWell;
    people->setObjectName(QStringLiteral("headerAttendees"));
    people->setAccessibleName(QStringLiteral("Attendees"));
    auto *peopleRow = new QHBoxLayout(people);
    peopleRow->setContentsMargins(0, 0, 0, 0);
    peopleRow->setSpacing(0);
    peopleRow->addWidget(avatars);
    // The pointer would clear itself only when the old label is destroyed. Setting it to null here
    // makes moreCount() answer null at once for a header without the label.
    m_moreCount = nullptr;
    // The label counts the people without a picture: five actors show three pictures and "+2",
    // three actors show no label.
    if (actors.size() > maxAvatars) {
        const double scale = textScale();
        auto *more =
            new StyledText(QStringLiteral("+") + QString::number(actors.size() - maxAvatars),
                           theme.summaryStyle().withSize(summarySize));
        more->setObjectName(QStringLiteral("moreAttendees"));
        more->setAlignment(Qt::AlignCenter);
        // The room for the label grows with the text: 30 at scale 1 and 45 at scale 1.5. It is a
        // minimum, so a number with more digits can still take more.
        more->setMinimumWidth(int(countShift * scale));
        more->setFixedHeight(avatarSize);
        peopleRow->addWidget(more);
        m_moreCount = more;
    }
    people->setOnTap([self] {
        if (self)
            self->openAttendees();
    });
    line->addWidget(people, 0, Qt::AlignVCenter);
}

void MeetingPage::buildDiscussionRow()
{
    const std::optional<ChatLinks> &links = m_links->links();
    // Counts that aren't there yet give an empty text and a count of zero gives "0", so the row is
    // rebuilt when the first counts arrive, even if they are zero. Whether the meeting is new is
    // included because the button gets its tap only once the meeting is on the server.
    if (unchanged(QStringLiteral("discussion"),
                  builtFrom({lookKey(), QString::number(m_event->isNew()),
                             links ? QString::number(links->total) : QString(),
                             links ? QString::number(links->unread) : QString()})))
        return;
    RetiredViews::retireChildren(m_discussionRow);
    // As in the header, the old layout must go before the row can take a new one.
    delete m_discussionRow->layout();
    auto *line = new QHBoxLayout(m_discussionRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    const QColor white = CorvaneColors::fixed(ColorRole::schemeOnPrimary);
    const QColor orange = CorvaneColors::fixed(ColorRole::accent);
    // Without chat links the label gets no counts at all, rather than zeros, so "not known" and
    // "none" stay apart.
    auto *label = new UnreadTextLink(
        QStringLiteral("Discussion"), links ? std::optional(links->total) : std::nullopt,
        links ? std::optional(links->unread) : std::nullopt,
        TextStyle{}.withColor(white).withSize(lineSize), TextStyle{}.withColor(orange));
    QPointer<MeetingPage> self(this);
    // A meeting not yet on the server has no discussion to open: the box takes no tap then,
    // and so is no button to assistive technology.
    ButtonBox::Action open;
    if (!m_event->isNew())
        open = [self] {
            if (self)
                self->openChat();
        };
    auto *discussion =
        new ButtonBox(label, std::move(open), CorvaneColors::fixed(ColorRole::brandBlue));
    discussion->setObjectName(QStringLiteral("discussion"));
    discussion->setAccessibleName(QStringLiteral("Discussion"));
    line->addWidget(discussion, 0, Qt::AlignVCenter);
    line->addStretch(1);
    auto *icons = new EventIconBar([self] {
        if (self)
            self->togglePublic();
    });
    icons->setFixedHeight(iconBarSize);
    line->addWidget(icons, 0, Qt::AlignVCenter);
}

// The trailing widget, if given, goes into the same row as the title and is owned by it. Without
// one the bare text is returned, so callers should rely on getting a QWidget and nothing more
// specific.
QWidget *MeetingPage::sectionTitle(const QString &title, QWidget *trailing) const
{
    const EventTheme &theme =
        CorvaneTheme::calendarThemeOf(CorvaneTheme::of(this)).eventTheme(*m_event);
    auto *text = new StyledText(title, theme.titleStyle());
    text->setObjectName(QStringLiteral("sectionTitle"));
    text->setRole(TextRole::titleMedium);
    if (!trailing)
        return text;
    return row({text, trailing});
}

SelectSection *MeetingPage::addSection(const QString &title, const QString &from,
                                       const std::function<QWidget *()> &content,
                                       std::function<void()> onTap, bool selected)
{
    // The sections are made once, in their order, and filled anew only when what they show
    // changed: a press on a section, its highlight, the keyboard's focus and a screen reader's
    // place outlast a build that a poll asks for.
    SelectSection *section = m_sections.value(title);
    // Asked before looking at whether the section exists, so that the first build also stores its
    // text. If it were asked only for existing sections, the second build would find nothing
    // stored and fill the section again for no reason.
    const bool same = unchanged(title, builtFrom({lookKey(), from}));
    if (section && same) {
        // The handler and the selection aren't part of the compared text, so they are renewed even
        // when the content stays.
        section->setSectionTap(std::move(onTap));
        section->setSelected(selected);
        return section;
    }
    auto *padded = new QWidget;
    auto *inside = new QVBoxLayout(padded);
    inside->setContentsMargins(sectionPadding);
    // `content` runs here, during the call, or not at all. Callers may therefore capture their
    // locals in it by reference. `onTap` is kept by the section after the build and must hold
    // copies.
    inside->addWidget(content());
    if (section) {
        section->setChild(padded);
        section->setSectionTap(std::move(onTap));
        section->setSelected(selected);
        return section;
    }
    section = new SelectSection(padded, std::move(onTap), selected);
    section->setObjectName(title);
    section->setAccessibleName(title);
    // A section is appended when it is first made and isn't moved later, so the order of the first
    // addSection() calls is the order on the page. The title is also its key in m_sections: a
    // changed title would make a second section beside the first.
    m_sectionsLayout->addWidget(section);
    m_sections.insert(title, section);
    return section;
}

QWidget *MeetingPage::textContent(const QString &text, bool isLocation)
{
    const EventTheme &theme =
        CorvaneTheme::calendarThemeOf(CorvaneTheme::of(this)).eventTheme(*m_event);
    auto *view = new StringRichText(text, theme.summaryStyle(), isLocation);
    view->setObjectName(QStringLiteral("sectionText"));
    return view;
}

QWidget *MeetingPage::projectContent()
{
    const EventTheme &theme =
        CorvaneTheme::calendarThemeOf(CorvaneTheme::of(this)).eventTheme(*m_event);
    const QSharedPointer<Project> project = m_event->project();
    const bool mayEdit = editable();
    QList<QWidget *> views;
    if (project)
        views << ProjectIcon::sized(project.data(), 24);
    // Tells apart a meeting without a project ("No project") and a project whose name isn't known
    // ("unknown").
    auto *name = new OverflowText(project ? project->name().value_or(QStringLiteral("unknown"))
                                          : QStringLiteral("No project"),
                                  theme.summaryStyle());
    name->setObjectName(QStringLiteral("projectName"));
    name->setSoftWrap(false);
    name->setOverflow(TextOverflow::ellipsis);
    views << name;
    QWidget *line = row(views);
    // The button needs both a project to remove and the right to edit. Both are in the text that
    // buildSections() compares for this section, so the button comes and goes with them.
    if (project && mayEdit) {
        const SvgPicture picture = m_dark ? SvgData::clear().svg() : SvgData::clear().darkSvg();
        auto *clear = new SvgPictureView(picture);
        clear->setFixedSize(24, 24);
        QPointer<MeetingPage> self(this);
        auto *button = PillBox::icon(
            clear, 24, std::nullopt,
            [self] {
                if (self)
                    self->clearProject();
            },
            QMargins());
        button->setObjectName(QStringLiteral("clearProject"));
        button->setAccessibleName(QStringLiteral("Remove the project"));
        // The cast relies on row() giving its box a QHBoxLayout. As the row already ends with a
        // stretch, the button stands at the right edge, apart from the name.
        static_cast<QHBoxLayout *>(line->layout())->addWidget(button, 0, Qt::AlignVCenter);
    }
    return line;
}

QWidget *MeetingPage::dateTimeContent()
{
    const EventTheme &theme =
        CorvaneTheme::calendarThemeOf(CorvaneTheme::of(this)).eventTheme(*m_event);
    const QDateTime now = ViewClock::now();
    const bool mayEdit = editable();
    QPointer<MeetingPage> self(this);
    auto *start = new StyledText(timeRowText(m_event->startTime(), m_event->allDay(), now),
                                 theme.summaryStyle());
    start->setObjectName(QStringLiteral("startText"));
    // The time is read when the button is pressed, not when the section was built, since the
    // section may have stood unchanged for a long while. The handler acts on the meeting directly,
    // and the new times show at the next build.
    auto *startNow = TextButton::text(QStringLiteral("now"), [self] {
        if (self)
            self->m_event->startNow(ViewClock::now());
    });
    startNow->setObjectName(QStringLiteral("startNow"));
    startNow->setAccessibleName(QStringLiteral("Start now"));
    // Those who may not edit still see both "now" buttons, but disabled. The right to edit is part
    // of the section's compared text, so a change of it rebuilds them.
    startNow->setEnabled(mayEdit);
    auto *length = new StyledText(DurationEx::longText(lengthOf(*m_event)), theme.summaryStyle());
    length->setObjectName(QStringLiteral("lengthText"));
    auto *end = new StyledText(timeRowText(m_event->endTime(), m_event->allDay(), now),
                               theme.summaryStyle());
    end->setObjectName(QStringLiteral("endText"));
    auto *endNow = TextButton::text(QStringLiteral("now"), [self] {
        if (self)
            self->m_event->endNow(ViewClock::now());
    });
    endNow->setObjectName(QStringLiteral("endNow"));
    endNow->setAccessibleName(QStringLiteral("End now"));
    endNow->setEnabled(mayEdit);
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(row({start, startNow, length}));
    column->addWidget(row({end, endNow}));
    return box;
}

QWidget *MeetingPage::chatContent()
{
    const std::optional<ChatLinks> &links = m_links->links();
    const EventTheme &theme =
        CorvaneTheme::calendarThemeOf(CorvaneTheme::of(this)).eventTheme(*m_event);
    const QColor white = CorvaneColors::fixed(ColorRole::schemeOnPrimary);
    const QColor orange = CorvaneColors::fixed(ColorRole::accent);
    // Picks one count by pointer to member and gives no value while the chat links aren't there.
    // The number of links is the exception below: it is the size of a list, not a field of type
    // qint64.
    auto count = [&](qint64 ChatLinks::*field) {
        return links ? std::optional<qint64>((*links).*field) : std::nullopt;
    };
    const bool exists = !m_event->isNew();
    QPointer<MeetingPage> self(this);
    auto *discussionLabel = new UnreadTextLink(
        QStringLiteral("Discussion"), count(&ChatLinks::total), count(&ChatLinks::unread),
        TextStyle{}.withColor(white).withSize(13.6), TextStyle{}.withColor(orange));
    // As the discussion button: no tap, and no button, while there is no discussion.
    PillBox::Action open;
    if (exists)
        open = [self] {
            if (self)
                self->openChat();
        };
    auto *discussion = PillBox::tinyTextButton(std::move(open), discussionLabel);
    discussion->setObjectName(QStringLiteral("chatDiscussion"));
    discussion->setAccessibleName(exists ? QStringLiteral("Open the discussion")
                                         : QStringLiteral("Discussion"));
    const TextStyle style = theme.summaryStyle();
    auto *linksLabel = new UnreadTextLink(
        QStringLiteral("Links"), links ? std::optional<qint64>(links->links.size()) : std::nullopt,
        count(&ChatLinks::unreadLinks), style);
    auto *files = new UnreadTextLink(QStringLiteral("Files"), count(&ChatLinks::totalFiles),
                                     count(&ChatLinks::unreadFiles), style);
    auto *contacts =
        new UnreadTextLink(QStringLiteral("Contacts"), count(&ChatLinks::totalContacts),
                           count(&ChatLinks::unreadContacts), style);
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *corvane = TextButton::text(QStringLiteral("Corvane"), [self] {
        if (self)
            self->openInBrowser();
    });
    corvane->setObjectName(QStringLiteral("openOnWeb"));
    corvane->setAccessibleName(QStringLiteral("Open the discussion on the web"));
    corvane->setEnabled(exists);
    // This section makes its own title because the web button stands beside it. buildSections()
    // therefore passes this content on as it is, without the title wrapper that the other text
    // sections use.
    column->addWidget(sectionTitle(QStringLiteral("Chat"), corvane));
    // The counts go on to a second line where the page is narrow (a large text): in one line
    // they widened every section past the list's edge.
    auto *counts = new QWidget;
    auto *flow = new FlowLayout(counts, 12, 4);
    flow->setContentsMargins(sectionIndent, 0, 0, 0);
    // The casts give the braced list a single element type; with the differing pointer types the
    // compiler couldn't deduce one for the loop.
    for (QWidget *view : {static_cast<QWidget *>(discussion), static_cast<QWidget *>(linksLabel),
                          static_cast<QWidget *>(files), static_cast<QWidget *>(contacts)})
        flow->addWidget(view);
    column->addWidget(counts);
    box->setEnabled(true);
    return box;
}

void MeetingPage::openInBrowser()
{
    // The button is disabled for a new meeting, but this method is public and can be called
    // without it, so it checks for itself that there is a discussion to open.
    if (m_event->isNew())
        return;
    CorvaneUrlOptions options;
    options.mobileUrl = EventLinks::discussionMobile(m_event->id());
    // The question it may ask opens inside the page frame, at its text scale.
    detached(corvaneUrl(m_frame, EventLinks::discussionWeb(m_event->id()), std::move(options)),
             QStringLiteral("Opening a discussion on the web"));
}

void MeetingPage::buildSections()
{
    // The open field outlives the builds: it keeps its text, caret and focus.
    const bool editorFocused = m_editor && m_editor->hasFocus();
    // The cast expects the column to have been given a QVBoxLayout before the first build. The
    // reply line goes in at position 0 and the sections at 1, ahead of whatever else that layout
    // holds.
    auto *outer = static_cast<QVBoxLayout *>(m_column->layout());
    if (!m_acceptLine) {
        // Made once: the reply line remembers the unanswered state it first showed.
        m_acceptLine = new AcceptLine;
        m_acceptLine->setObjectName(QStringLiteral("acceptLine"));
        outer->insertWidget(0, m_acceptLine);
    }
    if (!m_sectionsBox) {
        m_sectionsBox = new QWidget;
        m_sectionsBox->setObjectName(QStringLiteral("sections"));
        outer->insertWidget(1, m_sectionsBox);
        // addSection() appends to this layout, so it must exist before the first section is made
        // further down.
        m_sectionsLayout = new QVBoxLayout(m_sectionsBox);
        m_sectionsLayout->setContentsMargins(0, 0, 0, 0);
        m_sectionsLayout->setSpacing(0);
    }

    const EventTheme &theme =
        CorvaneTheme::calendarThemeOf(CorvaneTheme::of(this)).eventTheme(*m_event);
    const bool mayEdit = this->editable();
    // From here on `editable` means this text ("1" or "0") and hides the method of the same name,
    // so the code below tests `mayEdit`. The text goes into what most sections are compared by,
    // because the right to edit changes their buttons or their tap.
    const QString editable = QString::number(mayEdit);
    // No replies to a deleted meeting.
    m_acceptLine->setVisible(!m_event->isDeleted());
    QPointer<MeetingPage> self(this);
    // Puts the title above the indented content. Null content leaves the title alone, as for an
    // empty agenda or location.
    auto titled = [&](const QString &title, QWidget *content) {
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(sectionTitle(title));
        if (content) {
            auto *indented = new QWidget;
            auto *inner = new QVBoxLayout(indented);
            inner->setContentsMargins(sectionIndent, 0, 0, 0);
            inner->addWidget(content);
            column->addWidget(indented);
        }
        return box;
    };
    // Gives an empty handler to those who may not edit, so the section takes no tap. Otherwise it
    // wraps the action in a test that the page still exists. The actions below use a plain `this`,
    // which is valid only behind that test, so they have to be passed through here.
    auto tap = [&](std::function<void()> action) -> std::function<void()> {
        if (!mayEdit)
            return {};
        return [self, action] {
            if (self)
                action();
        };
    };
    auto textSection = [&](const QString &title, EventEditing editing, const QString &text,
                           bool isLocation) {
        // If the section is marked as being edited but its field is gone, the closed form below is
        // built instead.
        if (m_editing == editing && m_editor) {
            // Moved into the new section only when the section is built anew (the look changed
            // or another field opened).
            const QString field = QString::number(quintptr(m_editor.data()));
            bool moved = false;
            // The field's address stands for the field itself. While the same field is open and
            // the look is the same, the texts are equal, the content function doesn't run and
            // `moved` stays false, so the field isn't touched. The first value, "open" or "shown",
            // keeps the two forms of a section apart.
            SelectSection *section = addSection(
                title, builtFrom({QStringLiteral("open"), field}),
                [&] {
                    moved = true;
                    return titled(title, m_editor);
                },
                {}, true);
            // A click on the open section's title keeps the keyboard in its field.
            section->setField(m_editor);
            if (moved) {
                // A widget given a new parent is hidden until it is shown again. Focus is returned
                // only if the field had it before this build, so a rebuild doesn't pull the
                // keyboard from elsewhere.
                m_editor->show();
                if (editorFocused)
                    m_editor->setFocus();
            }
            return;
        }
        // The whole text is compared, not the excerpt shown, so a change past the first 4000
        // characters also counts as a change.
        SelectSection *section = addSection(
            title, builtFrom({QStringLiteral("shown"), text, editable}),
            [&] {
                // A closed section shows the start of a long text (an agenda of thousands of
                // lines, each address a link, would hold the window for seconds); opening it
                // edits the whole.
                QWidget *content =
                    text.isEmpty() && editing != EventEditing::summary
                        ? nullptr
                        : textContent(StringExtension::excerpt(text, closedTextChars), isLocation);
                return titled(title, content);
            },
            tap([this, editing, title] {
                if (editing != EventEditing::summary)
                    scrollTo(title);
                open(editing);
            }),
            false);
        // The section widget is reused after editing, so the link to the field set while it was
        // open has to be taken back.
        section->setField(nullptr);
    };

    const QSharedPointer<Project> project = m_event->project();
    addSection(
        QStringLiteral("Project"),
        builtFrom({project ? project->id() : QString(),
                   project ? project->name().value_or(QString()) : QString(), editable}),
        [&] { return titled(QStringLiteral("Project"), projectContent()); },
        tap([this] { detached(chooseProject(), QStringLiteral("Choosing a meeting's project")); }),
        false);
    textSection(QStringLiteral("Summary"), EventEditing::summary, m_event->summary(), false);
    const QDateTime now = ViewClock::now();
    addSection(
        QStringLiteral("Date & time"),
        builtFrom({timeRowText(m_event->startTime(), m_event->allDay(), now),
                   timeRowText(m_event->endTime(), m_event->allDay(), now),
                   DurationEx::longText(lengthOf(*m_event)), editable}),
        [&] { return titled(QStringLiteral("Date & time"), dateTimeContent()); }, tap([this] {
            // An edit still open is saved and closed first, so that the dialog doesn't work on the
            // meeting while typed changes are pending.
            save();
            // From inside the page frame, whose text scale the dialog takes.
            DurationDialog::show(m_frame, m_event, DurationDialog::meetingDurations());
        }),
        false);
    // Three cases: the editor is already there and is left alone, the attendees have just been
    // opened and the editor is made, or they aren't being edited and a plain list shows. The first
    // case skips addSection() altogether.
    if (m_editing == EventEditing::attendees && m_editedActors && m_attendeeEditor) {
        // The open attendee editor stays as it is, neither made anew nor moved: a drop-down it
        // has open and a dialog waiting to answer it go on (the page builds anew on any change
        // of the meeting, of the settings or of its chat's counts). A list that the editor
        // reported replaced (the picker's answer) goes back to it.
        if (m_attendeeEditor->actors() != m_editedActors)
            m_attendeeEditor->setActors(m_editedActors);
    } else if (m_editing == EventEditing::attendees && m_editedActors) {
        addSection(
            QStringLiteral("Attendees"),
            builtFrom({QStringLiteral("editor"), QString::number(quintptr(m_editedActors.data()))}),
            [&] {
                auto *editor = new EditAttendees(
                    m_editedActors, theme,
                    [self](EditAttendees::ActorList actors) {
                        if (!self)
                            return;
                        // The replaced list is stored, not applied here. The build asked for next
                        // finds that the editor holds another list than the page and hands this
                        // one over, in the first case above.
                        self->m_editedActors = std::move(actors);
                        self->watcher().markDirty();
                    },
                    m_event->meid().value_or(QString()), m_event);
                m_attendeeEditor = editor;
                return editor;
            },
            {}, true);
    } else {
        // Cleared so that the next opening makes a new editor. With the old pointer still set, the
        // first case would be taken and the section would go on showing the plain list.
        m_attendeeEditor = nullptr;
        const QList<Actor> attendees = m_event->sortedAttendees();
        addSection(
            QStringLiteral("Attendees"), builtFrom({actorsShown(attendees), editable}),
            [&] { return new MeetingAttendees(attendees, theme); },
            tap([this] { openAttendees(); }), false);
    }
    textSection(QStringLiteral("Agenda"), EventEditing::agenda, m_event->description(), false);
    textSection(QStringLiteral("Location"), EventEditing::location, m_event->location(), true);
    const std::optional<ChatLinks> &links = m_links->links();
    // With no chat links the text has one value, with them nine, so the arrival of the counts
    // always changes it, even when they are all zero. A number newly shown in chatContent() has to
    // be added here as well, or its changes won't reach the page.
    QStringList counts{QString::number(m_event->isNew())};
    if (links) {
        counts << QString::number(links->total) << QString::number(links->unread)
               << QString::number(links->links.size()) << QString::number(links->unreadLinks)
               << QString::number(links->totalFiles) << QString::number(links->unreadFiles)
               << QString::number(links->totalContacts) << QString::number(links->unreadContacts);
    }
    // The section as a whole takes no tap, whoever looks at it; its discussion and web buttons act
    // for themselves. The right to edit is left out of the comparison because nothing in the
    // content depends on it.
    addSection(
        QStringLiteral("Chat"), builtFrom(counts), [&] { return chatContent(); }, {}, false);
}
