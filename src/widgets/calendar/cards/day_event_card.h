#pragma once

#include "utils/corvane/actor.h"
#include "utils/corvane/day_event.h"
#include "utils/settings/event_settings_data.h"
#include "widgets/calendar/cards/event_card_body.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/people/attendees_avatars.h"
#include "widgets/general/people/avatar_surface.h"
#include "widgets/general/text/text_block.h"
#include "widgets/styles/event_card_theme.h"
#include "widgets/svg/svg_picture.h"
#include "widgets/view/width_cache.h"

#include <QMargins>
#include <QPointer>
#include <QSharedPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AcceptButtons;
class Attendees;
class CalendarEvent;
class CountdownTimer;
class LocationIcon;
class NetworkPicture;
class Persona;
class ProjectBox;
class StringRichText;
class TimeTab;

// The card of one span of a calendar event, as the day view and the invitations list show it:
// a slip in the event's card colours with the project and the event's icons, who invited the
// user, the title, the attendees, the time row with its countdowns, the agenda and the reply
// buttons, each as the display flags say; above it the start time and, while the meeting
// runs, a tab with the current time. A tap on the slip opens the event's page.
//
// A day shows dozens of cards, so the card is one view that draws its slip, its texts, the
// privacy icon and the attendees' pictures itself, laid out once per width, and shows the drawn
// icon and pictures to assistive technology as parts of its own; only what acts or moves on its
// own stays a view (the project pill, the location's link, the attendee line, the countdowns,
// the time tab, the reply buttons, the done strip of a memo, the busy dots while a save is under
// way), placed by the card without a layout.
//
// The card is made anew whenever its event or `Settings` notifies, the text scale changes or
// the time tab reaches the event's end; its countdowns and the time tab redraw only themselves.
class DayEventCard : public InkWell
{
    Q_OBJECT
public:
    struct Options
    {
        // Called once the start of the span has passed; also turns on the start countdown.
        std::function<void()> onStart;
        // The display flags to use instead of the preferences.
        std::optional<EventSettingsData> settings;
        std::optional<QMargins> padding;
        // The line naming who invited the user or moved the event.
        bool showInviter = false;
        // The date before the time, and the reply buttons.
        bool showAccept = false;
        // The time tab while the event runs.
        bool showNow = false;
        // The start time (or "All day") above the card.
        bool showTime = false;
    };

    static constexpr int contentPadding = 12;
    static constexpr int rowGap = 6;
    static constexpr int iconSize = 42;
    static constexpr double baseFontSize = 15.3;
    static constexpr double timeFontSize = 13.6;
    static constexpr double debugFontSize = 10.2;
    static constexpr int timeBand = 30;
    static constexpr int nowBand = 35;
    static constexpr int timeLabelDrop = 5;
    static constexpr int timeTabDrop = 8;
    static constexpr int doneStripWidth = 18;
    static constexpr int avatarSize = 30;
    static constexpr int avatarStep = 12;
    static constexpr int spinnerSize = 16;
    static constexpr int privacyPadding = 6;

    // The texts the card draws itself.
    enum class Text { time, title, startDate, startTime, duration, agenda };
    static constexpr int textCount = int(Text::agenda) + 1;

    DayEventCard(DayEvent dayEvent, Options options, QWidget *parent = nullptr);
    ~DayEventCard() override;

    const DayEvent &dayEvent() const { return m_dayEvent; }
    const QSharedPointer<CalendarEvent> &calendarEvent() const { return m_event; }
    const Options &options() const { return m_options; }
    // The slip's colours and marks as drawn now.
    const EventCardBody::Look &look() const { return m_look; }

    // Whether the span counts as running at `now`: a timed event with `now` from its start to
    // its end, both included.
    bool ongoing(const QDateTime &now) const;
    // The builds of every card so far (the debug overlay shows it).
    static int buildCount();

    // A text as drawn now; none when the card does not show it (or shows it as a view of its
    // own, a text with links).
    const TextBlock *text(Text which) const;
    // Where a text stands at the current width; empty when not shown.
    QRect textRect(Text which) const;
    // The slip (the tap area) at the current width.
    QRect slipRect() const;
    // Where the privacy icon stands at the current width; empty when not shown.
    QRect privacyRect() const;
    // The attendees whose pictures stand in the time row, and where, at the current width.
    QList<std::pair<QSharedPointer<Persona>, QRect>> faces() const;
    // How often the card worked out where its parts stand: once per width between changes.
    int layouts() const { return m_placed.made(); }

    // The privacy icon and the attendees' pictures.
    QList<AccessiblePart> accessibleParts() const override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void refresh() override;
    QRectF inkBox() const override;
    void paintSurface(QPainter &painter) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Where everything stands at one width.
    struct Placement
    {
        int height = 0;
        QRect slip;
        QRect texts[textCount];
        QRect privacy;
        // Per attendee of the pictures, empty for one without room.
        QList<QRect> faces;
        QList<std::pair<QPointer<QWidget>, QRect>> views;
    };
    // An attendee's picture as the card draws it.
    struct Face
    {
        QSharedPointer<Persona> persona;
        AttendeesAvatars::Look look;
        // Made, and loading, once the width gives the picture a place.
        NetworkPicture *picture = nullptr;
        // The person's changes, heard until the card is built anew.
        QMetaObject::Connection personChanges;
    };
    const Placement &placement(int width) const;
    Placement place(int width) const;
    void applyPlacement();
    void clearParts();
    void makeFaces();
    AvatarSurface::Look faceLook(const Face &face, double ratio) const;
    void makeParts(const EventSettingsData &flags, bool isOngoing);
    QWidget *makeInviterLine();
    QWidget *makeCornerViews(const EventCardTheme &theme);
    TextStyle resolved(const TextStyle &style) const;
    TextBlock textIn(const QString &text, const TextStyle &style,
                     TextBlockOptions options = TextBlockOptions::oneLine()) const;
    void startPassed();
    void openEvent();
    void toggleDone();

    DayEvent m_dayEvent;
    QSharedPointer<CalendarEvent> m_event;
    Options m_options;
    EventCardBody::Look m_look{};
    bool m_nowTab = false;
    int m_iconCount = 1;

    std::optional<TextBlock> m_texts[textCount];
    // The views of the card, made at each build; null when not shown.
    QPointer<ProjectBox> m_project;
    QPointer<LocationIcon> m_location;
    QPointer<QWidget> m_inviter;
    QPointer<StringRichText> m_titleView;
    QPointer<Attendees> m_attendees;
    QPointer<CountdownTimer> m_startCountdown;
    QPointer<CountdownTimer> m_endCountdown;
    std::vector<std::unique_ptr<Face>> m_faces;
    bool m_showFaces = false;
    std::optional<SvgPicture> m_privacy;
    QString m_privacyTip;
    QPointer<StringRichText> m_agendaView;
    QPointer<AcceptButtons> m_accept;
    QPointer<QWidget> m_corner;
    QPointer<InkWell> m_doneStrip;
    QPointer<TimeTab> m_timeTab;

    // The widths a card is asked at in turn (the day view's, a minimum, a screen sheet's).
    mutable WidthCache<Placement> m_placed;
    // The start whose countdown has called `onStart`: the countdown calls back every second
    // after its target, the card only once.
    std::optional<QDateTime> m_startCalledFor;
};
