/*
 * Shows one attendee as a label, with dots before it while the person's details load. refresh()
 * sets the text, the style and the strike flag from the persona and the answer, then lays out and
 * repaints. The size, the layout and isLoading() all go by whether the dots exist.
 */
#include "widgets/calendar/cards/attendee.h"

#include "utils/corvane/persona.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/chasing_dots.h"
#include "widgets/general/text/styled_text.h"

#include <QPainter>

Attendee::Attendee(Actor actor, QWidget *parent)
    : WatchingWidget(parent), m_actor(std::move(actor)),
      m_label(new StyledText(QString(), {}, this))
{
    setObjectName(QStringLiteral("attendee"));
}

TextStyle Attendee::styleFor(ActorState state, const ThemeData &theme)
{
    const TextStyle base = TextStyle().withSize(fontSize);
    const TextStyle alert = base.withColor(theme.color(ColorRole::eventAttendeeAlert));
    // Declined shares the colour of the unanswered states; what sets it apart is the line that
    // paintEvent() draws.
    if (ActorStates::awaitsAnswer(state) || state == ActorState::declined)
        return alert;
    if (state == ActorState::iffy) {
        TextStyle maybe = alert;
        maybe.italic = true;
        return maybe;
    }
    return base.withColor(theme.color(ColorRole::eventCardAttendee));
}

void Attendee::refresh()
{
    const QSharedPointer<Persona> persona = m_actor.persona();
    // Watched even while loading, so that the arrival of the details leads to another refresh().
    if (persona)
        watcher().watch(persona.data());
    const bool loading = persona && persona->isLoading();
    const ThemeData &theme = CorvaneTheme::of(this);
    const QColor loadingColor = theme.color(ColorRole::eventCardAttendeeLoading);
    // Dots are made or deleted only when loading starts or ends, so a refresh in between does not
    // restart them.
    if (loading && !m_dots) {
        m_dots = new ChasingDots(loadingColor, dotsSize, ChasingDots::defaultCycleMs, this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        m_dots->show();
    } else if (!loading && m_dots) {
        delete m_dots;
        // sizeHint(), resizeEvent() and isLoading() read null as "not loading".
        m_dots = nullptr;
    }
    if (loading) {
        m_label->setText(tr("Loading..."));
        m_label->setTextStyle(TextStyle().withSize(fontSize).withColor(loadingColor));
        m_struck = false;
    } else {
        m_label->setText(persona ? persona->nickname() : QString());
        m_label->setTextStyle(styleFor(m_actor.state(), theme));
        m_struck = m_actor.state() == ActorState::declined;
    }
    setAccessibleName(m_label->text());
    updateGeometry();
    // New text may leave the widget's size as it was, and Qt then sends no resize event, so the
    // layout is run by hand. Null is accepted because the handler never reads its argument.
    resizeEvent(nullptr);
    update();
}

QSize Attendee::sizeHint() const
{
    const QSize text = m_label->sizeHint();
    if (!m_dots)
        return text;
    // With the dots, a text 50 wide and 16 high gives 10 + 6 + 50 = 66 by 16.
    return QSize(dotsSize + dotsGap + text.width(), std::max(dotsSize, text.height()));
}

void Attendee::resizeEvent(QResizeEvent *)
{
    const QSize text = m_label->sizeHint();
    int left = 0;
    if (m_dots) {
        m_dots->setGeometry(0, (height() - dotsSize) / 2, dotsSize, dotsSize);
        left = dotsSize + dotsGap;
    }
    m_label->setGeometry(left, (height() - text.height()) / 2, text.width(), text.height());
}

void Attendee::paintEvent(QPaintEvent *)
{
    if (!m_struck)
        return;
    // Declined: a solid line through the name in a darker red than the name's.
    QPainter painter(this);
    painter.setPen(QPen(CorvaneTheme::of(this).color(ColorRole::eventCardAttendeeStrike), 1));
    const QRect name = m_label->geometry();
    // The half pixel centres the one-pixel pen on a pixel row. QRect::right() is the last pixel
    // inside, hence the 1 added: a name at 16, 50 wide, has right() 65 and the line ends at 66.
    const double y = name.center().y() + 0.5;
    painter.drawLine(QPointF(name.left(), y), QPointF(name.right() + 1, y));
}
