#include "widgets/general/app_container/window_button.h"

#include "widgets/calendar_theme.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/app_container/title_bar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The glyphs are drawn in a square of this side, centred in the button, with hairlines of
// one logical pixel, as the platform's own caption buttons are.
constexpr double windowGlyphSide = 10;

} // namespace

WindowButton::WindowButton(Kind kind, QWidget *parent) : WatchingWidget(parent), m_kind(kind)
{
    setAttribute(Qt::WA_Hover, true);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QString WindowButton::accessibleText() const
{
    switch (m_kind) {
    case Kind::minimize:
        return tr("Minimize");
    case Kind::maximize:
        return window() && window()->isMaximized() ? tr("Restore") : tr("Maximize");
    case Kind::close:
        return tr("Close");
    }
    return {};
}

QSize WindowButton::sizeHint() const
{
    return QSize(buttonWidth, TitleBar::barHeight);
}

void WindowButton::showEvent(QShowEvent *event)
{
    WatchingWidget::showEvent(event);
    // The maximise button shows "restore" while the window is maximised.
    if (m_kind == Kind::maximize && m_watchedWindow != window()) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
}

bool WindowButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::WindowStateChange) {
        update();
        notifyAccessibleNameChanged(this);
    }
    return WatchingWidget::eventFilter(watched, event);
}

void WindowButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    WatchingWidget::enterEvent(event);
}

void WindowButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    WatchingWidget::leaveEvent(event);
}

void WindowButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_down = true;
    update();
    event->accept();
}

void WindowButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_down) {
        event->ignore();
        return;
    }
    m_down = false;
    update();
    event->accept();
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void WindowButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A quick second click is another click, not the title bar's double click.
    mousePressEvent(event);
}

void WindowButton::paintEvent(QPaintEvent *)
{
    // The colours of the theme the bar is drawn in: a page shown in a theme of its own (the
    // always light scale page) has its bar in that theme, whatever the mode.
    const WindowButtonColors &colors =
        CorvaneTheme::calendarThemeOf(CorvaneTheme::of(this)).windowButtonColors();
    const QColor background =
        m_down ? colors.mouseDown : (m_hovered ? colors.mouseOver : colors.normal);
    const QColor glyph =
        m_down ? colors.iconMouseDown : (m_hovered ? colors.iconMouseOver : colors.iconNormal);

    QPainter painter(this);
    painter.fillRect(rect(), background);
    painter.setRenderHint(QPainter::Antialiasing, m_kind == Kind::close);
    QPen pen(glyph);
    pen.setWidthF(1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF box(QPointF((width() - windowGlyphSide) / 2.0, (height() - windowGlyphSide) / 2.0),
                     QSizeF(windowGlyphSide, windowGlyphSide));
    paintGlyph(painter, box.translated(0.5, 0.5));
}

void WindowButton::paintGlyph(QPainter &painter, const QRectF &box) const
{
    switch (m_kind) {
    case Kind::minimize: {
        const double y = box.center().y();
        painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        break;
    }
    case Kind::maximize:
        if (window() && window()->isMaximized()) {
            // Restore: a window with another behind it.
            const double step = 2;
            const QRectF front = box.adjusted(0, step, -step, 0);
            painter.drawRect(front);
            QPainterPath back;
            back.moveTo(front.left() + step, front.top());
            back.lineTo(front.left() + step, box.top());
            back.lineTo(box.right(), box.top());
            back.lineTo(box.right(), front.bottom() - step);
            back.lineTo(front.right(), front.bottom() - step);
            painter.drawPath(back);
        } else {
            painter.drawRect(box);
        }
        break;
    case Kind::close:
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
        break;
    }
}
