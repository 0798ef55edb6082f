/*
 * Slides a drawer in over a page from its right edge, by animation or by dragging. One number,
 * `m_openness` from 0 (shut) to 1 (open), is the state: `open` and `close` animate it, the grip
 * and the scrim drag it, and both ways end in `setOpenness`, which switches the key filter and the
 * focus trap and has `layOut` place the widgets. A drag has to begin with `dragStart`, since
 * `dragBy` counts from the value stored there.
 */
#include "widgets/general/menu/chat_drawer_host.h"

#include "widgets/corvane_theme.h"
#include "widgets/view/back_event.h"
#include "widgets/view/focus_trap.h"

#include <QApplication>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The dimmed page under an open drawer; a tap on it closes the drawer, a drag moves it.
class ChatDrawerScrim : public QWidget
{
public:
    ChatDrawerScrim(ChatDrawerHost *host, QWidget *parent) : QWidget(parent), m_host(host) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor scrim = CorvaneTheme::of(this).color(ColorRole::dialogBarrier);
        scrim.setAlphaF(float(scrim.alphaF() * m_host->openness()));
        painter.fillRect(rect(), scrim);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        m_at = event->position().x();
        m_moved = false;
        m_host->dragStart();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        event->accept();
        const double dx = event->position().x() - m_at;
        // Up to 4 pixels count as an unsteady tap, which closes the drawer; 5 make it a drag, and
        // it stays one even if the pointer comes back.
        if (std::abs(dx) > 4)
            m_moved = true;
        if (m_moved)
            m_host->dragBy(dx);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (m_moved)
            m_host->dragEnd();
        else
            m_host->close();
    }

private:
    ChatDrawerHost *m_host;
    double m_at = 0;
    bool m_moved = false;
};

// The thin strip at the trailing edge from which the drawer is pulled.
class ChatDrawerGrip : public QWidget
{
public:
    ChatDrawerGrip(ChatDrawerHost *host, QWidget *parent) : QWidget(parent), m_host(host) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        m_at = event->globalPosition().x();
        m_host->dragStart();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        event->accept();
        m_host->dragBy(event->globalPosition().x() - m_at);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        m_host->dragEnd();
    }

private:
    ChatDrawerHost *m_host;
    double m_at = 0;
};

} // namespace

ChatDrawerHost::ChatDrawerHost(QWidget *body, QWidget *drawer)
    : QObject(body), m_body(body), m_layer(new ChatDrawerScrim(this, body)),
      m_grip(new ChatDrawerGrip(this, body)), m_drawer(drawer),
      m_trap(new FocusTrap(this, [this] { close(); }))
{
    m_layer->setObjectName(QStringLiteral("drawerLayer"));
    m_grip->setObjectName(QStringLiteral("drawerGrip"));
    m_grip->setCursor(Qt::SizeHorCursor);
    m_drawer->setParent(m_layer);
    m_layer->hide();
    m_move.setDuration(moveMs);
    m_move.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_move, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setOpenness(value.toDouble()); });
    body->installEventFilter(this);
    layOut();
}

// Serves two filters: the one on the body, for its size, and the one on the application while the
// drawer is open, for the back keys. Returning true ends the event here, so the page does not act
// on it as well.
bool ChatDrawerHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        layOut();
    else if (closesOnBack(watched, event)) {
        close();
        event->accept();
        return true;
    }
    return false;
}

bool ChatDrawerHost::closesOnBack(QObject *watched, QEvent *event) const
{
    if (!BackEvent::is(event) || !isOpen() || !m_body || !m_body->isVisible() ||
        !watched->isWidgetType())
        return false;
    // Only keys in the drawer or the page under it: Esc in a dialog over the page is the
    // dialog's (the dialog layers lie outside the body).
    auto *widget = static_cast<QWidget *>(watched);
    return widget == m_body || m_body->isAncestorOf(widget);
}

void ChatDrawerHost::open()
{
    // When the drawer was shut, `setOpenness` enters the trap again at the first step above 0, so
    // `enter` has to bear a second call.
    m_trap->enter(m_drawer);
    animateTo(1);
}

void ChatDrawerHost::close()
{
    m_trap->leave();
    animateTo(0);
}

void ChatDrawerHost::dragStart()
{
    // A running animation would go on setting the openness against the pointer.
    m_move.stop();
    m_dragFrom = m_openness;
}

void ChatDrawerHost::dragBy(double dx)
{
    // Moving left opens: with a drawer 300 wide and a start at 0, a `dx` of -150 gives 0.5 and
    // -400 is held at 1. The lower limit of 1 avoids a division by zero.
    const double w = std::max(1, m_drawer->width());
    setOpenness(std::clamp(m_dragFrom - dx / w, 0.0, 1.0));
}

void ChatDrawerHost::dragEnd()
{
    // Exactly half open falls shut.
    animateTo(m_openness > 0.5 ? 1 : 0);
}

void ChatDrawerHost::animateTo(double target)
{
    m_move.stop();
    if (target == m_openness)
        return;
    m_move.setStartValue(m_openness);
    m_move.setEndValue(target);
    m_move.start();
}

void ChatDrawerHost::setOpenness(double openness)
{
    // While it is open, the back keys close the drawer before they leave the page: the filter
    // installed last hears them first.
    if (m_openness == 0 && openness > 0) {
        qApp->installEventFilter(this);
        // Pulled in by the pointer, it has the keyboard too.
        m_trap->enter(m_drawer);
    } else if (m_openness > 0 && openness == 0) {
        qApp->removeEventFilter(this);
        m_trap->leave();
    }
    // Stored only after the tests above, which need the old value, and before `layOut`, which
    // reads the new one.
    m_openness = openness;
    layOut();
    m_layer->update();
}

void ChatDrawerHost::layOut()
{
    if (!m_body)
        return;
    const QRect area = m_body->rect();
    m_grip->setGeometry(area.right() - gripWidth + 1, area.top(), gripWidth, area.height());
    m_grip->raise();
    m_layer->setGeometry(area);
    m_layer->setVisible(m_openness > 0);
    // Raised after the grip, the open layer covers it and takes the pointer.
    if (m_openness > 0)
        m_layer->raise();
    const int w = m_drawer->sizeHint().width();
    // Only the left edge moves: with a page 400 wide and a drawer of 300, openness 0.5 puts it at
    // 250 and 1 at 100. The width stays whole, and the part past the page is clipped.
    m_drawer->setGeometry(area.width() - int(std::lround(w * m_openness)), 0, w, area.height());
}
