/*
 * Draws all attendees of an event as one wrapping, comma-separated text without a child widget per
 * name. refresh() measures the names into m_names, with fonts, colours and sizes; placement()
 * arranges those sizes for a width and keeps the result. Painting, the height for a width and the
 * dots' repaints all read that arrangement, so rectangle i belongs to name i throughout. One
 * animation drives the dots of every loading name, and runs only while the widget is visible and
 * something loads.
 */
#include "widgets/calendar/cards/attendees.h"

#include "utils/corvane/calendar_event.h"
#include "utils/corvane/persona.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/chasing_dots.h"
#include "widgets/general/layout/flow_layout.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <algorithm>

namespace {

// The size a label gives a one-line text in `font`. Kept per font and text: a person's
// arrival builds the names of every card that shows them anew, a hundred cards with the same
// few names, and shaping the texts was half of that.
QSize textSize(const QFont &font, const QString &text)
{
    // Never destroyed: fonts must not go after the application has.
    static auto *sizes = new QHash<std::pair<QFont, QString>, QSize>;
    constexpr qsizetype kept = 2048;
    std::pair<QFont, QString> key(font, text);
    if (const auto found = sizes->constFind(key); found != sizes->cend())
        return *found;
    // A full table is emptied as a whole, which bounds its size without tracking use. Results are
    // returned by value, so none is left pointing into it.
    if (sizes->size() >= kept)
        sizes->clear();
    // The large rectangle merely gives the text room to be measured on one line; only the size of
    // the result is used.
    const QSize size =
        QFontMetrics(font)
            .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignVCenter, text)
            .size();
    sizes->insert(std::move(key), size);
    return size;
}

} // namespace

Attendees::Attendees(QWidget *parent) : WatchingWidget(parent)
{
    setObjectName(QStringLiteral("attendees"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_cycle.setStartValue(0.0);
    m_cycle.setEndValue(1.0);
    m_cycle.setDuration(ChasingDots::defaultCycleMs);
    // Loops until stopped; turnDots() and hideEvent() are what end it.
    m_cycle.setLoopCount(-1);
    connect(&m_cycle, &QVariantAnimation::valueChanged, this, &Attendees::updateDots);
}

QString Attendees::text() const
{
    QStringList texts;
    for (const Name &name : m_names)
        texts << name.text;
    return texts.join(QStringLiteral(", "));
}

TextStyle Attendees::styleFor(ActorState state, const ThemeData &theme)
{
    const TextStyle base = TextStyle().withSize(fontSize);
    const TextStyle alert = base.withColor(theme.color(ColorRole::eventAttendeeAlert));
    // The same choice of look as Attendee::styleFor(): unanswered and declined share the alert
    // colour, and `struck` marks the declined name.
    if (ActorStates::awaitsAnswer(state) || state == ActorState::declined)
        return alert;
    if (state == ActorState::iffy) {
        TextStyle maybe = alert;
        maybe.italic = true;
        return maybe;
    }
    return base.withColor(theme.color(ColorRole::eventCardAttendee));
}

// Names, sizes and colours are all computed here, so a change of event, person, theme or text
// scale has to come through this method to be seen. Without an event the list is empty and the
// widget asks for no height.
void Attendees::refresh()
{
    CalendarEvent *event = Provider::of<CalendarEvent>(this);
    const double scale = MediaQuery::of(this).textScaleFactor();
    const ThemeData &theme = CorvaneTheme::of(this);
    // The names are plain labels' text: the body style of the theme under their own.
    const TextStyle body = theme.textTheme.style(TextRole::bodyMedium);
    // The comma has its own font and colour, so it stays upright and plain after an italic or red
    // name.
    const TextStyle comma =
        TextStyle().withSize(fontSize).withColor(theme.color(ColorRole::eventCardAttendee));
    m_commaFont = body.merge(comma).font(scale);
    m_commaColor = comma.colorOr(theme.color(ColorRole::eventCardAttendee));
    m_commaWidth = textSize(m_commaFont, QStringLiteral(", ")).width();
    const int commaHeight = textSize(m_commaFont, QStringLiteral(", ")).height();
    const QColor loadingColor = theme.color(ColorRole::eventCardAttendeeLoading);

    m_names.clear();
    const QList<Actor> actors = event ? event->actorList() : QList<Actor>();
    for (qsizetype index = 0; index < actors.size(); ++index) {
        const Actor &actor = actors[index];
        Name name;
        const QSharedPointer<Persona> persona = actor.persona();
        // A person may still be loading or change nickname later; watching brings another
        // refresh() then.
        if (persona)
            watcher().watch(persona.data());
        name.loading = persona && persona->isLoading();
        TextStyle style;
        if (name.loading) {
            name.text = tr("Loading...");
            style = TextStyle().withSize(fontSize).withColor(loadingColor);
        } else {
            name.text = persona ? persona->nickname() : QString();
            style = styleFor(actor.state(), theme);
            // Set only for a loaded name, so "Loading..." is not struck through even when the
            // person has declined.
            name.struck = actor.state() == ActorState::declined;
        }
        name.font = body.merge(style).font(scale);
        name.color = style.colorOr(loadingColor);
        const QSize text = textSize(name.font, name.text);
        // Room for the dots before the text, within the item's own rectangle.
        name.textLeft = name.loading ? dotsSize + dotsGap : 0;
        name.textWidth = text.width();
        const bool last = index + 1 == actors.size();
        int height = std::max(text.height(), name.loading ? dotsSize : 0);
        if (!last)
            height = std::max(height, commaHeight);
        // The comma belongs to the item of the name before it, so wrapping cannot put it at the
        // start of a line. With textLeft 16, a text 60 wide and a comma 6 wide the item is 82
        // wide, or 76 for the last name, which has no comma.
        name.size = QSize(name.textLeft + text.width() + (last ? 0 : m_commaWidth), height);
        m_names << name;
    }

    m_dotsColor = loadingColor;
    // The kept arrangements were made from the old sizes and may have another number of
    // rectangles; they must go before anything asks for a placement again.
    m_placed.clear();
    setAccessibleName(text());
    updateGeometry();
    // Comes after the names are filled, as it looks among them for one that loads.
    turnDots();
    update();
}

// Arranged on the first request for a width and then read from m_placed, since layout, painting
// and each step of the dots ask for it. The gaps passed are 0 because commas are part of the item
// sizes. The reference should not be held across a refresh(), which clears the store.
const Attendees::Placement &Attendees::placement(int width) const
{
    return m_placed.at(width, [this](int room) {
        QList<QSize> sizes;
        sizes.reserve(m_names.size());
        for (const Name &name : m_names)
            sizes << name.size;
        Placement placed;
        placed.rects = FlowLayout::arrange(sizes, room, 0, 0, &placed.height);
        return placed;
    });
}

const QList<QRect> &Attendees::placed(int width) const
{
    return placement(width).rects;
}

int Attendees::heightForWidth(int width) const
{
    return placement(width).height;
}

// The width of all names on a single line, commas included, and the height of the tallest.
QSize Attendees::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const Name &name : m_names) {
        width += name.size.width();
        height = std::max(height, name.size.height());
    }
    return QSize(width, height);
}

QSize Attendees::minimumSizeHint() const
{
    // Any width, as a flow of words: at least one name's height.
    int height = 0;
    for (const Name &name : m_names)
        height = std::max(height, name.size.height());
    return QSize(0, height);
}

QRect Attendees::dotsBox(const QRect &item)
{
    // Centred in the item's height: for dots of 10 in an item at y 20, 16 high, the box starts at
    // 20 + 3 = 23.
    return QRect(item.x(), item.y() + (item.height() - dotsSize) / 2, dotsSize, dotsSize);
}

// Brings the animation in line with the names and the visibility; called whenever either may have
// changed.
void Attendees::turnDots()
{
    const bool loading = std::any_of(m_names.cbegin(), m_names.cend(),
                                     [](const Name &name) { return name.loading; });
    if (!loading || !isVisible())
        m_cycle.stop();
    else if (!dotsTurn())
        m_cycle.start();
}

void Attendees::updateDots()
{
    const QList<QRect> &rects = placed(width());
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        // Repaints just the dots' boxes at each animation step, as the texts do not change.
        if (m_names[i].loading)
            update(dotsBox(rects[i]));
    }
}

void Attendees::showEvent(QShowEvent *event)
{
    WatchingWidget::showEvent(event);
    // A refresh() that ran while the widget was hidden could not start the dots, so it is made up
    // for here.
    turnDots();
}

void Attendees::hideEvent(QHideEvent *event)
{
    WatchingWidget::hideEvent(event);
    // A hidden line costs no timer.
    m_cycle.stop();
}

void Attendees::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QList<QRect> &rects = placed(width());
    const QColor strike = CorvaneTheme::of(this).color(ColorRole::eventCardAttendeeStrike);
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        const Name &name = m_names[i];
        const QRect &item = rects[i];
        // Covers the name alone, without dots or comma, so the strike line and the comma's
        // position can be taken from it.
        const QRect text(item.x() + name.textLeft, item.y(), name.textWidth, item.height());
        painter.setFont(name.font);
        painter.setPen(name.color);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, name.text);
        // While the animation is not running, the dots are drawn in a fixed phase instead of at
        // its last value.
        if (name.loading)
            ChasingDots::paint(painter, QRectF(dotsBox(item)), m_dotsColor,
                               dotsTurn() ? m_cycle.currentValue().toDouble()
                                          : ChasingDots::stillPhase);
        if (name.struck) {
            // Declined: a solid line through the name in a darker red than the name's.
            painter.setPen(QPen(strike, 1));
            // Half a pixel down, so that the one-pixel line falls on a pixel row.
            const double y = text.center().y() + 0.5;
            painter.drawLine(QPointF(text.left(), y), QPointF(text.right() + 1, y));
        }
        if (i + 1 < m_names.size()) {
            // The painter still has the name's font and the name's or the strike's pen, so both
            // are set again before the comma.
            painter.setFont(m_commaFont);
            painter.setPen(m_commaColor);
            painter.drawText(QRect(text.right() + 1, item.y(), m_commaWidth, item.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral(", "));
        }
    }
}
