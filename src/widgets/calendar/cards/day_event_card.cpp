#include "widgets/calendar/cards/day_event_card.h"

#include "framework/detached.h"
#include "framework/navigator.h"
#include "framework/route.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/duration_ex.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/cards/accept_buttons.h"
#include "widgets/calendar/cards/attendees.h"
#include "widgets/calendar/cards/event_card_body.h"
#include "widgets/calendar/cards/event_icon_bar.h"
#include "widgets/calendar/cards/time_tab.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/line_spinner.h"
#include "widgets/general/dev/debug_refresh_info.h"
#include "widgets/general/layout/flow_layout.h"
#include "widgets/general/links/string_rich_text.h"
#include "widgets/general/people/attendees_avatars.h"
#include "widgets/general/people/avatar_with_name.h"
#include "widgets/general/projects/project_box.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/general/text/paragraph_text.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/time/countdown_timer.h"
#include "widgets/styles/event_styles.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/svg_color_filter.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

int cardBuilds = 0;

constexpr double debugFontSize = 10.2;

// A row's view with room above and below.
QWidget *spaced(QWidget *view, int above, int below)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, above, 0, below);
    layout->setSpacing(0);
    layout->addWidget(view);
    return box;
}

// A small icon of the countdowns, drawn white on their purple pill.
std::function<QWidget *()> whiteIcon(FigmaSvgData &icon)
{
    return [&icon] {
        const QColor white = CorvaneColors::fixed(ColorRole::onBrand);
        return new SvgPictureView(icon.svg().withFilter(
            std::make_shared<const SvgColorFilter>(SvgColorFilter::sourceIn(white))));
    };
}

} // namespace

DayEventCard::DayEventCard(DayEvent dayEvent, Options options, QWidget *parent)
    : WatchingWidget(parent), m_dayEvent(std::move(dayEvent)), m_event(m_dayEvent.event()),
      m_options(std::move(options)), m_outer(new QVBoxLayout(this)), m_body(new EventCardBody)
{
    setObjectName(QStringLiteral("dayEventCard"));
    m_outer->setContentsMargins(m_options.padding.value_or(QMargins()));
    m_outer->setSpacing(0);
    m_outer->addWidget(m_body);
    auto *bodyGrid = new QGridLayout(m_body);
    bodyGrid->setContentsMargins(0, 0, 0, 0);
    bodyGrid->setSpacing(0);
    // Everything below reads the event from here, and each card listens to its own event only.
    Provider::provide(this, m_event.data());
    m_body->setOnTap([this] { openEvent(); });
}

int DayEventCard::buildCount()
{
    return cardBuilds;
}

bool DayEventCard::ongoing(const QDateTime &now) const
{
    if (m_event->allDay())
        return false;
    const qint64 ms = now.toMSecsSinceEpoch();
    return m_dayEvent.startTime.toMSecsSinceEpoch() <= ms &&
           ms <= m_dayEvent.endTime.toMSecsSinceEpoch();
}

void DayEventCard::refresh()
{
    watcher().watch(m_event.data());
    MediaQuery::of(this);
    build();
}

void DayEventCard::build()
{
    ++cardBuilds;
    Settings *settings = Provider::of<Settings>(this);
    const QDateTime now = ViewClock::now();
    const bool isOngoing = ongoing(now);
    const EventCardTheme &theme = cardThemeFor(m_event->cardType(), m_event->cardState());
    const CalendarFilterType filter =
        settings ? settings->calendarFilterType() : CalendarFilterType::all;
    EventSettingsData flags = EventSettingsData::allOn();
    if (m_options.settings)
        flags = EventCardSettings::filtered(filter, *m_options.settings);
    else if (settings)
        flags = EventCardSettings::filtered(filter, *settings);
    const TextStyle baseStyle = TextStyle()
                                    .withColor(QColor::fromRgba(theme.textColor))
                                    .withSize(baseFontSize)
                                    .withWeight(400);
    const QString eventType = m_event->eventType();
    const bool memo = m_event->isMemo();
    const bool meeting = m_event->isEvent();

    // 1. The slip.
    m_body->setLook({theme, m_event->cardState() == EventCardState::unaccepted,
                     m_event->showCardBar(), eventType == QLatin1String("memo")});

    auto *grid = static_cast<QGridLayout *>(m_body->layout());
    delete m_content;
    delete m_corner;
    delete m_doneStrip;

    // 4. The content.
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(contentPadding, contentPadding, contentPadding, contentPadding);
    column->setSpacing(0);
    column->addWidget(projectRow(flags, theme));
    if (m_options.showInviter)
        column->addWidget(inviterLine(baseStyle));
    column->addWidget(titleRow(flags, theme));
    if (meeting && flags.showAttendees())
        column->addWidget(spaced(new Attendees, rowGap, rowGap));
    if (meeting)
        column->addWidget(timeRow(flags, theme, isOngoing, now));
    if (meeting && flags.showEntireAgenda() && !m_event->description().isEmpty()) {
        auto *agenda = new StringRichText(m_event->description(), theme.descriptionStyle());
        agenda->setObjectName(QStringLiteral("agenda"));
        agenda->setSoftWrap(true);
        column->addWidget(spaced(agenda, rowGap, rowGap));
    }
    if (m_options.showAccept)
        column->addWidget(new AcceptButtons);
    grid->addWidget(m_content, 0, 0);

    // 3. The top-right corner.
    m_corner = cornerRow(theme);
    grid->addWidget(m_corner, 0, 0, Qt::AlignTop | Qt::AlignRight);

    // 5. The done strip of a memo the user is in, over the card's own tap area.
    if (memo && m_event->me()) {
        auto *strip = new InkWell;
        strip->setObjectName(QStringLiteral("memoDoneStrip"));
        strip->setAccessibleName(eventType == QLatin1String("memo") ? tr("Mark memo done")
                                                                    : tr("Mark memo open"));
        strip->setInkEnabled(false);
        strip->setFixedWidth(doneStripWidth);
        strip->setOnTap([this] { toggleDone(); });
        m_doneStrip = strip;
        grid->addWidget(strip, 0, 0, Qt::AlignLeft);
    }

    // 7. The time above the card.
    const bool nowTab = m_options.showNow && isOngoing;
    delete m_band;
    if (m_options.showTime || nowTab) {
        m_band = timeBandRow(nowTab);
        m_outer->insertWidget(0, m_band);
    }

    m_body->setAccessibleName(memo ? m_event->description() : m_event->summary());
    updateGeometry();
}

QWidget *DayEventCard::projectRow(const EventSettingsData &flags, const EventCardTheme &theme)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("projectRow"));
    auto *grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Room for the icons whether the bar shows them or not, so the pill's end stays put.
    const int iconCount = m_event->location().trimmed().isEmpty() ? 1 : 2;
    const QSharedPointer<Project> project = m_event->project();
    if (flags.showProject() && project) {
        ProjectBox::Options options;
        options.color = theme.projectBackgroundColor();
        options.style = TextStyle()
                            .withColor(QColor::fromRgba(theme.textColor))
                            .withSize(baseFontSize)
                            .withWeight(400);
        options.unnamedText = QStringLiteral("unknown");
        auto *box = new ProjectBox(project, options);
        box->setObjectName(QStringLiteral("projectBox"));
        auto *holder = new QWidget;
        auto *holderLayout = new QHBoxLayout(holder);
        holderLayout->setContentsMargins(0, rowGap, iconSize * iconCount + rowGap, rowGap);
        holderLayout->addWidget(box, 0, Qt::AlignLeft);
        grid->addWidget(holder, 0, 0);
    }
    grid->addWidget(new EventIconBar, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

QWidget *DayEventCard::inviterLine(const TextStyle &baseStyle)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("inviterLine"));
    const std::optional<Actor> mover = m_event->lastMovedBy();
    const std::optional<QString> meid = m_event->meid();
    if (!mover || (meid && mover->personaId() == *meid))
        return line;
    auto *flow = new FlowLayout(line);
    flow->setContentsMargins(0, rowGap, 0, rowGap);
    AvatarWithName::Options person;
    person.style = baseStyle;
    person.avatarSize = 24;
    person.gap = 5;
    flow->addWidget(new AvatarWithName(mover->persona(), person));
    const std::optional<Actor> me = m_event->me();
    const bool moved = me && me->state() == ActorState::unknownMoved;
    auto *verb = new StyledText(moved ? tr(" moved ") : tr(" invites you to "), baseStyle);
    verb->setObjectName(QStringLiteral("inviterVerb"));
    flow->addWidget(verb);
    const std::optional<Actor> head = m_event->headActor();
    if (head && head->personaId() != mover->personaId() &&
        !(me && head->personaId() == me->personaId())) {
        person.possessive = true;
        flow->addWidget(new AvatarWithName(head->persona(), person));
    }
    return line;
}

QWidget *DayEventCard::titleRow(const EventSettingsData &flags, const EventCardTheme &theme)
{
    QWidget *title = nullptr;
    if (m_event->isMemo()) {
        if (flags.showEntireMemo()) {
            title = new ParagraphText(m_event->description(), theme.descriptionStyle(), 0);
        } else {
            // One line: the first of the text, with an ellipsis when more follows.
            auto *line = new OverflowText(m_event->description(), theme.descriptionStyle());
            line->setMaxLines(1);
            line->setOverflow(TextOverflow::ellipsis);
            title = line;
        }
    } else {
        auto *line = new StringRichText(m_event->summary(), theme.summaryStyle());
        line->setSoftWrap(false);
        line->setMaxLines(1);
        line->setOverflow(TextOverflow::fade);
        title = line;
    }
    title->setObjectName(QStringLiteral("title"));
    return spaced(title, rowGap, rowGap);
}

QWidget *DayEventCard::timeRow(const EventSettingsData &flags, const EventCardTheme &theme,
                               bool isOngoing, const QDateTime &now)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("timeRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto add = [layout](QWidget *view, const char *name, int before, int after) {
        view->setObjectName(QLatin1String(name));
        layout->addSpacing(before);
        layout->addWidget(view, 0, Qt::AlignVCenter);
        layout->addSpacing(after);
    };
    if (m_options.onStart && !isOngoing) {
        CountdownTimer::Options countdown;
        countdown.icon = whiteIcon(IconsSmall::hourglass());
        const QDateTime start = m_dayEvent.startTime;
        QPointer<DayEventCard> self(this);
        countdown.onDone = [self] {
            if (self)
                self->startPassed();
        };
        add(new CountdownTimer(start, countdown), "startCountdown", 0, rowGap);
    }
    if (m_options.showAccept) {
        add(new StyledText(DateTimeEx::shortDate(m_dayEvent.startTime, now),
                           TextStyle()
                               .withColor(QColor::fromRgba(theme.textColor))
                               .withSize(timeFontSize)
                               .withWeight(700)),
            "startDate", 0, 3);
    }
    add(new StyledText(DateTimeEx::shortTime(m_dayEvent.startTime), theme.timeCardStyle()),
        "startTime", 0, 3);
    if (flags.showDuration()) {
        add(new StyledText(DurationEx::shortText(m_dayEvent.duration()), theme.descriptionStyle()),
            "duration", 3, 3);
    }
    if (isOngoing && m_event->isInvolved()) {
        CountdownTimer::Options countdown;
        countdown.icon = whiteIcon(IconsSmall::clockTimeOutline());
        add(new CountdownTimer(m_event->endTime(), countdown), "endCountdown", 3, 3);
    }
    if (flags.showAttendeePictures()) {
        auto *avatars = new AttendeesAvatars(m_event->priorityActorList(), avatarSize, avatarStep);
        avatars->setObjectName(QStringLiteral("attendeePictures"));
        layout->addWidget(avatars, 1);
    } else {
        layout->addStretch(1);
    }
    return row;
}

QWidget *DayEventCard::cornerRow(const EventCardTheme &theme)
{
    auto *corner = new QWidget;
    corner->setObjectName(QStringLiteral("cardCorner"));
    corner->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(corner);
    row->setContentsMargins(0, rowGap, rowGap, 0);
    row->setSpacing(rowGap);
    Settings *settings = Provider::find<Settings>(this);
    const QColor quiet = QColor::fromRgba(theme.descriptionColor());
    if (settings && settings->showDebugStuff()) {
        row->addWidget(new DebugRefreshInfo(cardBuilds, quiet));
        row->addWidget(new StyledText(m_dayEvent.eventId,
                                      TextStyle().withColor(quiet).withSize(debugFontSize)));
    }
    // Busy while a change of the event is on its way to the server; answers are not saves.
    auto *spinner = new LineSpinner(m_event->savingCount() > 0);
    spinner->setObjectName(QStringLiteral("savingDots"));
    row->addWidget(spinner);
    return corner;
}

QWidget *DayEventCard::timeBandRow(bool nowTab)
{
    auto *band = new QWidget;
    band->setObjectName(QStringLiteral("timeBand"));
    // At least the band's height: under a larger text scale the time tab is taller than the
    // band and moves the card further down instead of being cut.
    band->setMinimumHeight(nowTab ? nowBand : timeBand);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(contentPadding, 0, contentPadding, 0);
    row->setSpacing(0);
    if (m_options.showTime) {
        const QString text =
            m_dayEvent.allday ? tr("All day") : DateTimeEx::shortTime(m_dayEvent.startTime);
        auto *label = new StyledText(
            text, TextStyle()
                      .withColor(CorvaneTheme::of(this).color(ColorRole::eventCardTimeLabel))
                      .withSize(timeFontSize));
        label->setObjectName(QStringLiteral("cardTime"));
        auto *box = new QWidget;
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, nowTab ? 5 : 0, 0, 0);
        auto *inner = new QWidget;
        inner->setFixedHeight(timeBand);
        auto *innerLayout = new QVBoxLayout(inner);
        innerLayout->setContentsMargins(0, 0, 0, 0);
        innerLayout->addWidget(label, 0, Qt::AlignVCenter);
        boxLayout->addWidget(inner);
        boxLayout->addStretch(1);
        row->addWidget(box, 0, Qt::AlignTop);
    }
    row->addStretch(1);
    if (nowTab) {
        QPointer<DayEventCard> self(this);
        const QDateTime end = m_event->endTime();
        auto *tab = new TimeTab(end.isValid() ? end : DateTimeEx::invalidDate(), [self] {
            if (self)
                self->watcher().markDirty();
        });
        auto *box = new QWidget;
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 8, 0, 0);
        boxLayout->addWidget(tab);
        boxLayout->addStretch(1);
        row->addWidget(box, 0, Qt::AlignTop);
    }
    return band;
}

void DayEventCard::startPassed()
{
    if (m_startCalledFor == m_dayEvent.startTime || !m_options.onStart)
        return;
    m_startCalledFor = m_dayEvent.startTime;
    m_options.onStart();
}

void DayEventCard::openEvent()
{
    if (const std::shared_ptr<Navigator> navigator = Navigator::instance())
        navigator->push(EventPage(m_dayEvent.eventId));
}

void DayEventCard::toggleDone()
{
    CalendarEventChanges changes;
    changes.eventType = m_event->eventType() == QLatin1String("memo") ? QStringLiteral("memodone")
                                                                      : QStringLiteral("memo");
    detached(m_event->save(changes), QStringLiteral("Marking a memo done"));
}
