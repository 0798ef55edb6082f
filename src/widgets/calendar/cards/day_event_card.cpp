/*
 * Turns one event of a day into a card that paints most of itself and keeps child views for what
 * needs input or lives on its own. refresh() reads event and settings, fills the text blocks, then
 * replaces the child views through clearParts() and makeParts(). place() works out the boxes for a
 * width and placement() caches them; the height, the painting, the hit tests and the accessible
 * parts all read that one result. Whatever alters a size must clear the cache before asking for
 * geometry again, and applyPlacement() then moves the views.
 */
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
#include "widgets/calendar/cards/privacy_icon.h"
#include "widgets/calendar/cards/time_tab.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/line_spinner.h"
#include "widgets/general/dev/debug_refresh_info.h"
#include "widgets/general/layout/flow_layout.h"
#include "widgets/general/links/link.h"
#include "widgets/general/links/location_icon.h"
#include "widgets/general/links/string_rich_text.h"
#include "widgets/general/people/avatar.h"
#include "widgets/general/people/avatar_with_name.h"
#include "widgets/general/pictures/network_picture.h"
#include "widgets/general/projects/project_box.h"
#include "widgets/general/text/paragraph_text.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/time/countdown_timer.h"
#include "widgets/styles/event_styles.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/svg_color_filter.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"
#include "widgets/view/view_clock.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {

// Shared by all cards and raised on every refresh(), so it counts builds and not cards. The debug
// corner shows its value at the time that card was built.
int cardBuilds = 0;

// A small icon of the countdowns, drawn white on their purple pill.
std::function<QWidget *()> whiteIcon(FigmaSvgData &icon)
{
    // The icon is captured by reference, so it must outlive the returned function. Each call makes
    // a new view without a parent, which the caller has to take over.
    return [&icon] {
        const QColor white = CorvaneColors::fixed(ColorRole::onBrand);
        return new SvgPictureView(icon.svg().withFilter(
            std::make_shared<const SvgColorFilter>(SvgColorFilter::sourceIn(white))));
    };
}

// The height a view asks for at `width`.
int heightAt(const QWidget *view, int width)
{
    return view->hasHeightForWidth() ? view->heightForWidth(width) : view->sizeHint().height();
}

// Whether a text shows any address, which only a view of its own can open.
bool hasLinks(const QString &text)
{
    // Stops at the first address found. refresh() uses the answer to choose between a text the
    // card paints and a view that can open links.
    for (const auto &line : StringRichText::lines(text, false)) {
        for (const StringRichText::Piece &piece : line) {
            if (piece.url)
                return true;
        }
    }
    return false;
}

} // namespace

// The parameter is moved from first, so m_event is read from the member m_dayEvent. That holds as
// long as m_dayEvent is declared before m_event in the class.
DayEventCard::DayEventCard(DayEvent dayEvent, Options options, QWidget *parent)
    : InkWell(parent), m_dayEvent(std::move(dayEvent)), m_event(m_dayEvent.event()),
      m_options(std::move(options))
{
    setObjectName(QStringLiteral("dayEventCard"));
    setInkShape(InkShape::rounded(EventCardBody::radius));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes layouts ask heightForWidth(), since wrapping texts and attendees make the card higher
    // as it gets narrower.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Everything below reads the event from here, and each card listens to its own event only.
    Provider::provide(this, m_event.data());
    setOnTap([this] { openEvent(); });
}

DayEventCard::~DayEventCard() = default;

int DayEventCard::buildCount()
{
    return cardBuilds;
}

// Both ends count as ongoing: a meeting from 10:00 to 11:00 still runs at exactly 11:00 and has
// ended a millisecond later. The times are those of the day's entry, compared as milliseconds
// since the epoch, so their time zones don't matter.
bool DayEventCard::ongoing(const QDateTime &now) const
{
    if (m_event->allDay())
        return false;
    const qint64 ms = now.toMSecsSinceEpoch();
    return m_dayEvent.startTime.toMSecsSinceEpoch() <= ms &&
           ms <= m_dayEvent.endTime.toMSecsSinceEpoch();
}

TextStyle DayEventCard::resolved(const TextStyle &style) const
{
    // As a label draws it: the theme's body text under the card's own style.
    TextStyle base = CorvaneTheme::of(this).textTheme.bodyMedium().merge(style);
    // textIn() dereferences the colour without a check, so one must be set here when neither the
    // theme nor the style has it.
    if (!base.color)
        base.color = palette().color(QPalette::WindowText);
    return base;
}

TextBlock DayEventCard::textIn(const QString &text, const TextStyle &style,
                               TextBlockOptions options) const
{
    const TextStyle look = resolved(style);
    // The scale goes into the font of the block, so a text block made under one scale has to be
    // made again for another.
    const double scale = MediaQuery::of(const_cast<DayEventCard *>(this), false).textScaleFactor();
    return TextBlock(text, look.font(scale), *look.color, options);
}

void DayEventCard::refresh()
{
    InkWell::refresh();
    watcher().watch(m_event.data());
    MediaQuery::of(this);
    ++cardBuilds;

    Settings *settings = Provider::of<Settings>(this);
    const QDateTime now = ViewClock::now();
    const bool isOngoing = ongoing(now);
    const EventCardTheme &theme = cardThemeFor(m_event->cardType(), m_event->cardState());
    const CalendarFilterType filter =
        settings ? settings->calendarFilterType() : CalendarFilterType::all;
    // The card's own settings win over the provided ones, and with neither everything shows. The
    // calendar filter is applied in both cases; without provided settings it is the one that lets
    // all through.
    EventSettingsData flags = EventSettingsData::allOn();
    if (m_options.settings)
        flags = EventCardSettings::filtered(filter, *m_options.settings);
    else if (settings)
        flags = EventCardSettings::filtered(filter, *settings);
    const QString eventType = m_event->eventType();
    const bool memo = m_event->isMemo();
    const bool meeting = m_event->isEvent();

    // The slip keeps its colours in both modes; white feedback shows on all of them.
    const ThemeData &look = CorvaneTheme::of(this);
    const QColor ink = look.color(ColorRole::eventCardInk);
    setInkColors(InkColors{look.color(ColorRole::eventCardInkHover), ink, ink});
    // Must be set before makeParts(), as makeInviterLine() takes its text colour from m_look.
    // paintSurface() draws the slip from it as well.
    m_look = {theme, m_event->cardState() == EventCardState::unaccepted, m_event->showCardBar(),
              eventType == QLatin1String("memo")};
    m_nowTab = m_options.showNow && isOngoing;
    // Counts the privacy icon whether it shows or not, plus the location icon when there is a
    // location. place() keeps this many icon widths free beside the project box.
    m_iconCount = m_event->location().trimmed().isEmpty() ? 1 : 2;

    // An empty entry means the card does not paint that text, and makeParts() reads it that way.
    // The old blocks must therefore go before the new ones are chosen, or a title that now holds a
    // link would still be painted from its old text.
    for (auto &text : m_texts)
        text.reset();
    const auto set = [this](Text which, TextBlock block) {
        m_texts[int(which)].emplace(std::move(block));
    };
    if (m_options.showTime) {
        set(Text::time,
            textIn(m_dayEvent.allday ? tr("All day") : DateTimeEx::shortTime(m_dayEvent.startTime),
                   TextStyle()
                       .withColor(look.color(ColorRole::eventCardTimeLabel))
                       .withSize(timeFontSize)));
    }
    // A memo fills the title from its description and gets a painted title in both branches. For
    // other events the title stays empty when the summary holds an address or a line break inside
    // it, and makeParts() then makes a view for it.
    if (memo) {
        if (flags.showEntireMemo()) {
            // Every line with no gap between them, each wrapping on its own.
            QStringList rows;
            for (const auto &row : ParagraphText::rows(m_event->description())) {
                // A row without a value is left out of the joined text.
                if (row)
                    rows << *row;
            }
            set(Text::title, textIn(rows.join(QChar::LineSeparator), theme.descriptionStyle(),
                                    TextBlockOptions::wrapping()));
        } else {
            // One line: the first of the text, with an ellipsis when more follows.
            set(Text::title, textIn(m_event->description(), theme.descriptionStyle(),
                                    TextBlockOptions::wrapping(1, TextOverflow::ellipsis)));
        }
    } else if (!hasLinks(m_event->summary()) &&
               !m_event->summary().trimmed().contains(QLatin1Char('\n'))) {
        set(Text::title, textIn(m_event->summary().trimmed(), theme.summaryStyle(),
                                TextBlockOptions::oneLine(TextOverflow::fade)));
    }
    if (meeting) {
        if (m_options.showAccept) {
            set(Text::startDate, textIn(DateTimeEx::shortDate(m_dayEvent.startTime, now),
                                        TextStyle()
                                            .withColor(QColor::fromRgba(theme.textColor))
                                            .withSize(timeFontSize)
                                            .withWeight(700)));
        }
        set(Text::startTime,
            textIn(DateTimeEx::shortTime(m_dayEvent.startTime), theme.timeCardStyle()));
        // The duration is that of the day's entry, like the start time beside it.
        if (flags.showDuration()) {
            set(Text::duration,
                textIn(DurationEx::shortText(m_dayEvent.duration()), theme.descriptionStyle()));
        }
        // An agenda with an address is left unset here, and makeParts() makes a view that can open
        // it. Line breaks become line separators so that the painted agenda stays one block,
        // measured and wrapped as a whole.
        const QString agenda = m_event->description();
        if (flags.showEntireAgenda() && !agenda.isEmpty() && !hasLinks(agenda)) {
            // Line by line, each wrapping.
            set(Text::agenda,
                textIn(agenda.trimmed().replace(QLatin1Char('\n'), QChar::LineSeparator),
                       theme.descriptionStyle(), TextBlockOptions::wrapping()));
        }
    }

    // The privacy icon follows the stored preference whatever the calendar filter says.
    m_privacy.reset();
    m_privacyTip.clear();
    // Without settings, or with the icon bar off, m_privacy stays empty. The icon then takes no
    // slot in place(), isn't painted, has no tooltip and isn't reported to assistive technology.
    if (settings && settings->showIconBar()) {
        const PrivacyIcon::Look privacy =
            PrivacyIcon::lookOf(m_event->isShared(), m_event->isPublic(), memo);
        m_privacy.emplace(privacy.icon.svg());
        m_privacyTip = privacy.tooltip;
    }

    // Both calls come after the texts are set, because makeParts() makes a title or agenda view
    // just where no painted text exists.
    clearParts();
    makeParts(flags, isOngoing);
    // Made anew after the cards below it: its reply buttons still come right after the card
    // for Tab, not after the last card of the list.
    TabOrder::follow(this, RetiredViews::liveChildren(this));

    // Read out as it shows: a memo's text often ends with the line its writer left open.
    setAccessibleName((memo ? m_event->description() : m_event->summary()).trimmed());
    // The cached places belong to the old parts and texts. They go before updateGeometry(), which
    // leads layouts to ask for heights read from that cache. applyPlacement() is called here
    // because a card that keeps its size gets no resize event, and its new views would stay
    // unplaced.
    m_placed.clear();
    updateGeometry();
    applyPlacement();
    update();
}

void DayEventCard::clearParts()
{
    // The card is built anew when its event changes, which a reply given on it does: the parts
    // go after the event in hand, and the card forgets them at once.
    const auto retire = [](auto &part) {
        RetiredViews::retire(part.data());
        // place() skips null parts, so a part that isn't made again takes no room, even while the
        // retired view still exists.
        part = nullptr;
    };
    retire(m_project);
    retire(m_location);
    retire(m_inviter);
    retire(m_titleView);
    retire(m_attendees);
    retire(m_startCountdown);
    retire(m_endCountdown);
    retire(m_agendaView);
    retire(m_accept);
    retire(m_corner);
    retire(m_doneStrip);
    retire(m_timeTab);
    for (const auto &face : m_faces) {
        // The connected lambda holds a shared pointer to the same persona that sends the signal,
        // so the connection keeps the persona alive. Left connected, each rebuild would also add
        // another handler to this card for the same person.
        disconnect(face->personChanges);
        delete face->picture;
    }
    m_faces.clear();
    m_showFaces = false;
}

void DayEventCard::makeFaces()
{
    m_showFaces = true;
    // The order of the list is kept and matters: place() puts the last actor at the right end and
    // paintSurface() paints in the same order.
    for (const Actor &actor : m_event->priorityActorList()) {
        auto face = std::make_unique<Face>();
        face->persona = Persona::shared(Json(toStd(actor.personaId())));
        face->look = AttendeesAvatars::lookOf(actor.state());
        // A new picture or online state shows at once, without building the card anew.
        face->personChanges =
            connect(face->persona.data(), &Persona::changed, this, [this, persona = face->persona] {
                // The faces are searched by persona and no Face is captured, since clearParts()
                // destroys them on a rebuild. A face without room has no picture yet;
                // applyPlacement() gives it the current address when it gets one.
                for (const auto &shown : m_faces) {
                    if (shown->persona == persona && shown->picture)
                        shown->picture->setUrl(persona->avatarUri());
                }
                update();
            });
        m_faces.push_back(std::move(face));
    }
}

// Worked out at paint time, so that a change of the online state needs just the repaint which the
// persona's signal asks for. A missing persona is drawn as offline.
AvatarSurface::Look DayEventCard::faceLook(const Face &face, double ratio) const
{
    // An answer that needs no notice is ringed by the person's online state.
    const QColor border = face.look.borderColor.value_or(
        Avatar::onlineColor(face.persona && face.persona->isOn(), this));
    return {double(avatarSize), ratio, face.look.borderWidth, border, face.look.overlayColor};
}

// Expects m_texts, m_look and m_nowTab to be set by refresh() and the old parts to be cleared. Of
// overlapping siblings the one made later lies on top, so the order below is also the stacking
// order: the done strip comes after the parts it may cover.
void DayEventCard::makeParts(const EventSettingsData &flags, bool isOngoing)
{
    const EventCardTheme &theme = cardThemeFor(m_event->cardType(), m_event->cardState());
    const bool meeting = m_event->isEvent();
    // Collects the new views for the loop at the end. A child added to a parent that is already
    // visible stays hidden until it is shown.
    QList<QWidget *> made;
    const auto keep = [&made](QWidget *view, const char *name) {
        view->setObjectName(QLatin1String(name));
        made << view;
        return view;
    };

    const QSharedPointer<Project> project = m_event->project();
    if (flags.showProject() && project) {
        ProjectBox::Options options;
        options.color = theme.projectBackgroundColor();
        options.style = TextStyle()
                            .withColor(QColor::fromRgba(theme.textColor))
                            .withSize(baseFontSize)
                            .withWeight(400);
        options.unnamedText = QStringLiteral("unknown");
        m_project = new ProjectBox(project, options, this);
        keep(m_project, "projectBox");
    }
    const QString place = m_event->location().trimmed();
    if (!place.isEmpty()) {
        // The handler runs on a later tap, so it checks that the card still exists before using
        // it.
        QPointer<DayEventCard> self(this);
        m_location = LocationIcon::icon(
            place,
            [self](const QUrl &url) {
                if (self)
                    detached(Link::goto_(self, url), QStringLiteral("Opening a location"));
            },
            this);
        if (m_location) {
            m_location->setAccessibleName(tr("Location: %1").arg(place));
            keep(m_location, "locationIcon");
        }
    }
    if (m_options.showInviter)
        m_inviter = makeInviterLine();
    if (m_inviter)
        keep(m_inviter, "inviterLine");
    // Reached for an event that isn't a memo and whose summary has an address or an inner line
    // break. The view is held to one fading line, like the painted title it stands in for.
    if (!m_texts[int(Text::title)]) {
        m_titleView = new StringRichText(m_event->summary(), theme.summaryStyle(), false, this);
        m_titleView->setSoftWrap(false);
        m_titleView->setMaxLines(1);
        m_titleView->setOverflow(TextOverflow::fade);
        keep(m_titleView, "title");
    }
    if (meeting && flags.showAttendees()) {
        m_attendees = new Attendees(this);
        made << m_attendees;
    }
    if (meeting) {
        // Depends on the caller's wish to be told of the start: without onStart there is no
        // countdown. An ongoing meeting gets the other countdown instead, and that one just when
        // the user is involved.
        if (m_options.onStart && !isOngoing) {
            CountdownTimer::Options countdown;
            countdown.icon = whiteIcon(IconsSmall::hourglass());
            countdown.iconName = tr("Starts in");
            QPointer<DayEventCard> self(this);
            countdown.onDone = [self] {
                if (self)
                    self->startPassed();
            };
            m_startCountdown = new CountdownTimer(m_dayEvent.startTime, countdown, this);
            keep(m_startCountdown, "startCountdown");
        }
        if (isOngoing && m_event->isInvolved()) {
            CountdownTimer::Options countdown;
            countdown.icon = whiteIcon(IconsSmall::clockTimeOutline());
            countdown.iconName = tr("Ends in");
            m_endCountdown = new CountdownTimer(m_event->endTime(), countdown, this);
            keep(m_endCountdown, "endCountdown");
        }
        if (flags.showAttendeePictures())
            makeFaces();
        const QString agenda = m_event->description();
        // The empty text block says that refresh() found an address in the agenda, so exactly one
        // of the block and the view exists.
        if (flags.showEntireAgenda() && !agenda.isEmpty() && !m_texts[int(Text::agenda)]) {
            m_agendaView = new StringRichText(agenda, theme.descriptionStyle(), false, this);
            m_agendaView->setSoftWrap(true);
            keep(m_agendaView, "agenda");
        }
    }
    if (m_options.showAccept) {
        m_accept = new AcceptButtons(this);
        made << m_accept;
    }
    m_corner = makeCornerViews(theme);
    if (m_corner)
        made << m_corner;

    // The done strip of a memo the user is in, over the card's own tap area.
    if (m_event->isMemo() && m_event->me()) {
        // A tap here reaches the strip and not the card, so it toggles the memo without opening
        // the event page. place() gives the strip the full height of the slip.
        m_doneStrip = new InkWell(this);
        m_doneStrip->setAccessibleName(m_event->eventType() == QLatin1String("memo")
                                           ? tr("Mark memo done")
                                           : tr("Mark memo open"));
        m_doneStrip->setInkEnabled(false);
        m_doneStrip->setOnTap([this] { toggleDone(); });
        keep(m_doneStrip, "memoDoneStrip");
    }

    if (m_nowTab) {
        QPointer<DayEventCard> self(this);
        const QDateTime end = m_event->endTime();
        // The callback marks the card dirty, so that a refresh decides again whether the meeting
        // is ongoing and the tab still belongs. An end that isn't valid is replaced by the fixed
        // value of DateTimeEx.
        m_timeTab = new TimeTab(
            end.isValid() ? end : DateTimeEx::invalidDate(),
            [self] {
                if (self)
                    self->watcher().markDirty();
            },
            this);
        made << m_timeTab;
    }

    // Their sizes are asked at once: they are made while the card itself is polished.
    for (QWidget *view : std::as_const(made)) {
        view->ensurePolished();
        view->show();
    }
}

QWidget *DayEventCard::makeInviterLine()
{
    const std::optional<Actor> mover = m_event->lastMovedBy();
    const std::optional<QString> meid = m_event->meid();
    // No line when nobody is recorded as the mover or when the user is the mover. If the user's
    // own identifier is unknown, the line is made for whoever moved the event.
    if (!mover || (meid && mover->personaId() == *meid))
        return nullptr;
    auto *line = new QWidget(this);
    auto *flow = new FlowLayout(line);
    flow->setContentsMargins(0, rowGap, 0, rowGap);
    const TextStyle baseStyle = TextStyle()
                                    .withColor(QColor::fromRgba(m_look.theme.textColor))
                                    .withSize(baseFontSize)
                                    .withWeight(400);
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
    // The head is named just when that tells something new. If A invites to a meeting headed by B,
    // B follows the verb in the possessive form; if A or the user heads it, the line ends with the
    // verb.
    const std::optional<Actor> head = m_event->headActor();
    if (head && head->personaId() != mover->personaId() &&
        !(me && head->personaId() == me->personaId())) {
        person.possessive = true;
        flow->addWidget(new AvatarWithName(head->persona(), person));
    }
    return line;
}

QWidget *DayEventCard::makeCornerViews(const EventCardTheme &theme)
{
    Settings *settings = Provider::find<Settings>(this);
    const bool debug = settings && settings->showDebugStuff();
    // Busy while a change of the event is on its way to the server; answers are not saves.
    const bool saving = m_event->savingCount() > 0;
    if (!debug && !saving)
        return nullptr;
    auto *corner = new QWidget(this);
    corner->setObjectName(QStringLiteral("cardCorner"));
    // The corner lies over the slip, so without this it would keep presses there from reaching the
    // card.
    corner->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(corner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rowGap);
    if (debug) {
        const QColor quiet = QColor::fromRgba(theme.descriptionColor());
        row->addWidget(new DebugRefreshInfo(cardBuilds, quiet));
        row->addWidget(new StyledText(m_dayEvent.eventId,
                                      TextStyle().withColor(quiet).withSize(debugFontSize)));
    }
    // Added in both cases: with debug texts on and nothing being saved, the spinner still takes
    // its place in the row but is made with saving false.
    auto *spinner = new LineSpinner(saving);
    spinner->setObjectName(QStringLiteral("savingDots"));
    spinner->setFixedSize(spinnerSize, spinnerSize);
    row->addWidget(spinner);
    return corner;
}

const TextBlock *DayEventCard::text(Text which) const
{
    const auto &text = m_texts[int(which)];
    return text ? &*text : nullptr;
}

QRect DayEventCard::textRect(Text which) const
{
    // Reads the places for the present width, as slipRect() and privacyRect() do, so the answers
    // agree with what is painted.
    return placement(width()).texts[int(which)];
}

QRect DayEventCard::slipRect() const
{
    return placement(width()).slip;
}

const DayEventCard::Placement &DayEventCard::placement(int width) const
{
    // place() supplies the result for a width the cache doesn't hold. The result depends on texts,
    // parts and their size hints, none of which are part of the key, so a change to those has to
    // clear m_placed, as refresh() and the layout request in event() do.
    return m_placed.at(width, [this](int room) { return place(room); });
}

DayEventCard::Placement DayEventCard::place(int width) const
{
    // Just computes boxes and moves no view, because heightForWidth() asks about widths the card
    // may never get. y runs down the card and each part that exists adds its height, so the order
    // of the blocks below is the order on screen.
    Placement placed;
    const QMargins padding = m_options.padding.value_or(QMargins());
    const auto textHeight = [this](Text which, int room) {
        const auto &text = m_texts[int(which)];
        return text ? text->height(room) : 0;
    };
    const auto naturalWidth = [this](Text which) {
        const auto &text = m_texts[int(which)];
        // Rounded up, so that a text 41.2 wide gets 42 and doesn't lose its last fraction to the
        // box.
        return text ? int(std::ceil(text->naturalSize().width())) : 0;
    };
    // A text of one line stands in the box a label would give it, so it sits where one did.
    const auto lineHeight = [this](Text which) {
        const auto &text = m_texts[int(which)];
        return text ? QFontMetrics(text->font()).height() : 0;
    };
    const auto put = [&placed](QWidget *view, const QRect &box) {
        if (view)
            placed.views.append({view, box});
    };

    // The time above the card, and the tab with the time now while the meeting runs.
    int band = 0;
    const int left = padding.left();
    const int right = width - padding.right();
    if (m_options.showTime || m_nowTab) {
        band = m_nowTab ? nowBand : timeBand;
        if (m_options.showTime) {
            const int top = padding.top() + (m_nowTab ? timeLabelDrop : 0);
            const int height = lineHeight(Text::time);
            placed.texts[int(Text::time)] =
                QRect(left + contentPadding, top + (timeBand - height) / 2,
                      naturalWidth(Text::time), height);
            // The label may stand lower when the tab is there, so the band grows to whichever of
            // the two ends lowest.
            band = std::max(band, (m_nowTab ? timeLabelDrop : 0) + timeBand);
        }
        if (m_timeTab) {
            // Under a larger text scale the tab is taller than the band and moves the card down
            // instead of being cut.
            const QSize tab = m_timeTab->sizeHint();
            put(m_timeTab, QRect(right - contentPadding - tab.width(), padding.top() + timeTabDrop,
                                 tab.width(), tab.height()));
            band = std::max(band, timeTabDrop + tab.height());
        }
    }

    const int slipTop = padding.top() + band;
    const int x = left + contentPadding;
    // Kept from going below zero, as a layout may ask about a width smaller than the paddings.
    const int room = std::max(0, right - left - 2 * contentPadding);
    int y = slipTop + contentPadding;

    // The project and the icons, each icon in a slot of its own at the right: the location's
    // link centred in its slot, the privacy icon filling its own. Room for the icons whether
    // they show or not, so the pill's end stays put.
    {
        // Counts the icons that really show, while the project box below is limited by
        // m_iconCount. With icons of 24 and a room of 300, two icons start at 252 and 276 from x,
        // and a single one at 276.
        const int slots = (m_location ? 1 : 0) + (m_privacy ? 1 : 0);
        const int barHeight =
            std::max(m_location ? LocationIcon::tapSize : 0, m_privacy ? iconSize : 0);
        int rowHeight = barHeight;
        if (m_project) {
            const int boxHeight = m_project->height();
            // A gap above and below the box belongs to the row's height. The box is then centred
            // in what remains, so it also lines up with an icon bar taller than itself.
            rowHeight = std::max(rowHeight, boxHeight + 2 * rowGap);
            const int boxRoom = std::max(0, room - iconSize * m_iconCount - rowGap);
            const int boxWidth = std::min(m_project->sizeHint().width(), boxRoom);
            put(m_project, QRect(x, y + rowGap + (rowHeight - 2 * rowGap - boxHeight) / 2, boxWidth,
                                 boxHeight));
        }
        const int barTop = y + (rowHeight - barHeight) / 2;
        int slot = x + room - iconSize * slots;
        if (m_location) {
            constexpr int side = LocationIcon::tapSize;
            // The tap area may be larger than the slot, which makes the offset negative. With a
            // slot of 24 and a side of 32 it is -4, and the link reaches 4 past the slot on both
            // sides.
            put(m_location,
                QRect(slot + (iconSize - side) / 2, barTop + (barHeight - side) / 2, side, side));
            slot += iconSize;
        }
        if (m_privacy)
            placed.privacy = QRect(slot, barTop + (barHeight - iconSize) / 2, iconSize, iconSize);
        y += rowHeight;
    }
    if (m_inviter) {
        const int height = heightAt(m_inviter, room);
        put(m_inviter, QRect(x, y, room, height));
        y += height;
    }
    // The title.
    y += rowGap;
    // Either the view or the painted text gives the title's height, never both.
    if (m_titleView) {
        const int height = heightAt(m_titleView, room);
        put(m_titleView, QRect(x, y, room, height));
        y += height;
    } else {
        const int height = textHeight(Text::title, room);
        placed.texts[int(Text::title)] = QRect(x, y, room, height);
        y += height;
    }
    y += rowGap;
    if (m_attendees) {
        y += rowGap;
        const int height = heightAt(m_attendees, room);
        put(m_attendees, QRect(x, y, room, height));
        y += height + rowGap;
    }
    // The time row, each part centred on it; the pictures fill what is left.
    if (m_texts[int(Text::startTime)]) {
        // One part of the time row, either a view or a painted text. When view is set, the text
        // field is just a filler and isn't read.
        struct Item
        {
            QWidget *view = nullptr;
            Text text = Text::startTime;
            int before = 0;
            int after = 0;
            QSize size;
        };
        QList<Item> items;
        const auto addView = [&items](QWidget *view, int before, int after) {
            // Missing countdowns are skipped here, as missing texts are in addText(), so they
            // leave no gap in the row.
            if (view)
                items.append({view, Text::startTime, before, after, view->sizeHint()});
        };
        const auto addText = [&](Text which, int before, int after) {
            if (m_texts[int(which)])
                items.append(
                    {nullptr, which, before, after, QSize(naturalWidth(which), lineHeight(which))});
        };
        // The items run from left to right in this order. The spaces of neighbours add up: 3 after
        // the start time and 3 before the duration leave 6 between them.
        addView(m_startCountdown, 0, rowGap);
        addText(Text::startDate, 0, 3);
        addText(Text::startTime, 0, 3);
        addText(Text::duration, 3, 3);
        addView(m_endCountdown, 3, 3);
        // Starts from the pictures' height, so that lower items are centred on them; a taller
        // item, as under a larger text scale, makes the row grow.
        int height = m_showFaces ? avatarSize : 0;
        for (const Item &item : std::as_const(items))
            height = std::max(height, item.size.height());
        int at = x;
        for (const Item &item : std::as_const(items)) {
            at += item.before;
            const QRect box(at, y + (height - item.size.height()) / 2, item.size.width(),
                            item.size.height());
            if (item.view)
                put(item.view, box);
            else
                placed.texts[int(item.text)] = box;
            at += item.size.width() + item.after;
        }
        if (m_showFaces) {
            // The last attendee at the right end, each earlier one a step further left and
            // beneath its right neighbour, as many as have room.
            const int count = int(m_faces.size());
            // What the items left over, and zero when they already reach past the right end, so
            // that faces are fitted into the free part of the row.
            const int area = std::max(0, x + room - at);
            const int shown =
                AttendeesAvatars::shownCount(count, area, avatarSize, avatarStep, std::nullopt);
            for (int i = 0; i < count; ++i) {
                // The number of faces to the right of this one. With 5 faces and 3 shown, the
                // first two have 4 and 3 before them and get an empty box; the others stand two
                // steps, one step and no step left of the right end. Empty boxes are kept so that
                // an index means the same face here and in m_faces.
                const int before = count - 1 - i;
                placed.faces.append(before < shown
                                        ? QRect(x + room - before * avatarStep - avatarSize, y,
                                                avatarSize, avatarSize)
                                        : QRect());
            }
        }
        y += height;
    }
    if (m_texts[int(Text::agenda)] || m_agendaView) {
        y += rowGap;
        const int height =
            m_agendaView ? heightAt(m_agendaView, room) : textHeight(Text::agenda, room);
        if (m_agendaView)
            put(m_agendaView, QRect(x, y, room, height));
        else
            placed.texts[int(Text::agenda)] = QRect(x, y, room, height);
        y += height + rowGap;
    }
    if (m_accept) {
        const int height = heightAt(m_accept, room);
        put(m_accept, QRect(x, y, room, height));
        y += height;
    }
    y += contentPadding;
    // The slip leaves out the band with the time and the outer padding. It is also the area for
    // ink and taps, so the time above doesn't react.
    placed.slip = QRect(left, slipTop, right - left, y - slipTop);

    if (m_corner) {
        const QSize corner = m_corner->sizeHint();
        // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge: a
        // slip from 0 with a width of 300 has right() 299 and its edge at 300. The corner lies
        // over the slip and adds nothing to the height.
        put(m_corner, QRect(placed.slip.right() + 1 - rowGap - corner.width(), slipTop + rowGap,
                            corner.width(), corner.height()));
    }
    // Placed after the other parts because it needs the final height of the slip.
    if (m_doneStrip)
        put(m_doneStrip, QRect(left, slipTop, doneStripWidth, placed.slip.height()));
    placed.height = y + padding.bottom();
    return placed;
}

void DayEventCard::applyPlacement()
{
    // A card without a width has nothing to place; resizeEvent() calls this again once it gets
    // one.
    if (width() <= 0)
        return;
    const Placement &placed = placement(width());
    for (const auto &[view, box] : placed.views) {
        if (view && view->geometry() != box)
            view->setGeometry(box);
    }
    // A picture is asked for once it has a place.
    for (qsizetype i = 0; i < placed.faces.size() && i < qsizetype(m_faces.size()); ++i) {
        Face &face = *m_faces[i];
        // Faces without room fetch no picture, and one that has its picture keeps it through later
        // resizes. If a wider card makes room for more faces, theirs are asked for then.
        if (placed.faces[i].isEmpty() || face.picture)
            continue;
        face.picture = new NetworkPicture(this);
        // The picture is painted by the card itself, so its change must repaint the card. It is
        // connected before the address is set, so that a change reported during setUrl() isn't
        // missed.
        connect(face.picture, &NetworkPicture::changed, this, [this] { update(); });
        face.picture->setUrl(face.persona->avatarUri());
    }
}

QRect DayEventCard::privacyRect() const
{
    return placement(width()).privacy;
}

QList<std::pair<QSharedPointer<Persona>, QRect>> DayEventCard::faces() const
{
    // Holds just the faces that have room, from left to right, so its indexes can differ from
    // those of m_faces.
    QList<std::pair<QSharedPointer<Persona>, QRect>> shown;
    const Placement &placed = placement(width());
    for (qsizetype i = 0; i < placed.faces.size() && i < qsizetype(m_faces.size()); ++i) {
        if (!placed.faces[i].isEmpty())
            shown.append({m_faces[i]->persona, placed.faces[i]});
    }
    return shown;
}

QList<AccessiblePart> DayEventCard::accessibleParts() const
{
    // The privacy icon and the faces are painted and have no view of their own, so assistive
    // technology learns of them from here. Faces without room are left out, as they are on screen.
    QList<AccessiblePart> parts;
    const Placement &placed = placement(width());
    if (m_privacy)
        parts.append({QAccessible::Graphic, m_privacyTip, {}, placed.privacy, {}, false});
    for (qsizetype i = 0; i < placed.faces.size() && i < qsizetype(m_faces.size()); ++i) {
        if (placed.faces[i].isEmpty())
            continue;
        const QSharedPointer<Persona> &persona = m_faces[i]->persona;
        parts.append({QAccessible::Graphic,
                      persona->displayName(true),
                      persona->isOn() ? tr("online") : QString(),
                      placed.faces[i],
                      {},
                      false});
    }
    return parts;
}

int DayEventCard::heightForWidth(int width) const
{
    return placement(width).height;
}

QSize DayEventCard::sizeHint() const
{
    // As wide as a day view's column; as high as the width it has, or that one.
    constexpr int typicalWidth = 460;
    // Before the first layout the width is 0, and a height for that would wrap the texts far too
    // often, so the typical width is used instead.
    const int width = this->width() > 0 ? this->width() : typicalWidth;
    return QSize(typicalWidth, heightForWidth(width));
}

QSize DayEventCard::minimumSizeHint() const
{
    // Lets a layout make the card narrower than its contents; place() copes by limiting its widths
    // to zero or more.
    return QSize(0, 0);
}

QRectF DayEventCard::inkBox() const
{
    return QRectF(slipRect());
}

void DayEventCard::paintSurface(QPainter &painter)
{
    const Placement &placed = placement(width());
    const double ratio = devicePixelRatioF();
    // The slip goes first, as the texts, the icon and the faces are painted on top of it.
    EventCardBody::paintSlip(painter, QRectF(placed.slip), m_look, CorvaneTheme::of(this));
    for (int i = 0; i < textCount; ++i) {
        const auto &text = m_texts[i];
        const QRect &box = placed.texts[i];
        // A title or agenda shown by a view has no block here, so it isn't painted a second time
        // beneath that view.
        if (text && !box.isEmpty())
            text->paint(painter, box.topLeft(), box.width(), ratio);
    }
    if (m_privacy && !placed.privacy.isEmpty()) {
        // As an icon pill: the picture inside the padding, as large as it fits.
        const QRectF room =
            QRectF(placed.privacy)
                .adjusted(privacyPadding, privacyPadding, -privacyPadding, -privacyPadding);
        QSizeF size = m_privacy->sizeHint();
        // A picture without a size of its own fills the room. Otherwise it is scaled to fit and
        // centred: in a room of 20 by 20, an icon of 10 by 5 becomes 20 by 10 and starts 5 down.
        if (size.isEmpty())
            size = room.size();
        size.scale(room.size(), Qt::KeepAspectRatio);
        m_privacy->paint(painter, QRectF(room.x() + (room.width() - size.width()) / 2,
                                         room.y() + (room.height() - size.height()) / 2,
                                         size.width(), size.height()));
    }
    // Each picture lies over the one to its left.
    for (qsizetype i = 0; i < placed.faces.size() && i < qsizetype(m_faces.size()); ++i) {
        Face &face = *m_faces[i];
        // A face can have a place before applyPlacement() has made its picture, so both are
        // checked.
        if (placed.faces[i].isEmpty() || !face.picture)
            continue;
        painter.drawPixmap(placed.faces[i].topLeft(),
                           AvatarSurface::pixmap(*face.picture, faceLook(face, ratio),
                                                 CorvaneTheme::of(this), style()));
    }
}

bool DayEventCard::event(QEvent *event)
{
    // A view of the card asks for another size (a name loaded, a picture placed): the card
    // works its places out anew and tells the list it sits in.
    if (event->type() == QEvent::LayoutRequest) {
        // Cleared first, because updateGeometry() and applyPlacement() both lead back to the
        // cache. The parts stay as they are: running refresh() for a new size would replace the
        // very view that asked for it.
        m_placed.clear();
        updateGeometry();
        applyPlacement();
        update();
        return true;
    }
    // The privacy icon explains itself.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QRect privacy = privacyRect();
        // The position is in the card's coordinates, as the rectangle is. Passing the rectangle on
        // lets the tip vanish when the pointer leaves the icon, although it is still over the
        // card.
        if (m_privacy && privacy.contains(help->pos()))
            QToolTip::showText(help->globalPos(), m_privacyTip, this, privacy);
        else
            QToolTip::hideText();
        return true;
    }
    return InkWell::event(event);
}

void DayEventCard::resizeEvent(QResizeEvent *event)
{
    InkWell::resizeEvent(event);
    applyPlacement();
}

void DayEventCard::mousePressEvent(QMouseEvent *event)
{
    // Only the slip is the card's tap area; the time above it and the padding let presses by.
    if (!slipRect().contains(event->position().toPoint())) {
        // An ignored press goes on to the parent widget, so the list beneath can use it.
        event->ignore();
        return;
    }
    InkWell::mousePressEvent(event);
}

void DayEventCard::startPassed()
{
    // Calls back once per start time. The countdown is made anew on a refresh and may report the
    // same start again, which is dropped here; an event moved to another time counts as a new
    // start.
    if (m_startCalledFor == m_dayEvent.startTime || !m_options.onStart)
        return;
    // Noted before the call, so that a refresh set off by onStart() can't lead to a second call
    // for the same start.
    m_startCalledFor = m_dayEvent.startTime;
    m_options.onStart();
}

void DayEventCard::openEvent()
{
    // Without a navigator a tap does nothing.
    if (const std::shared_ptr<Navigator> navigator = Navigator::instance())
        navigator->push(EventPage(m_dayEvent.eventId));
}

void DayEventCard::toggleDone()
{
    // Just the event type is set in the changes. An open memo is of type "memo" and a finished one
    // "memodone", so the same tap marks it done and opens it again, in step with the strip's
    // accessible name.
    CalendarEventChanges changes;
    changes.eventType = m_event->eventType() == QLatin1String("memo") ? QStringLiteral("memodone")
                                                                      : QStringLiteral("memo");
    detached(m_event->save(changes), QStringLiteral("Marking a memo done"));
}
