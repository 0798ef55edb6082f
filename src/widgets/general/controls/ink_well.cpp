#include "widgets/general/controls/ink_well.h"

#include "widgets/corvane_theme.h"
#include "widgets/focus_ring.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

QPainterPath InkShape::path(const QRectF &box) const
{
    QPainterPath path;
    if (kind == Kind::circle)
        path.addEllipse(box.center(), radius, radius);
    else
        path.addRoundedRect(box, radius, radius);
    return path;
}

InkWell::InkWell(QWidget *parent) : WatchingWidget(parent)
{
    m_splash.setStartValue(0.0);
    m_splash.setEndValue(1.0);
    m_splash.setDuration(splashMs);
    m_splash.setEasingCurve(QEasingCurve::OutCubic);
    m_fade.setStartValue(1.0);
    m_fade.setEndValue(0.0);
    m_fade.setDuration(fadeMs);
    connect(&m_splash, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        m_splash.stop();
        update();
    });
    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(longPressMs);
    connect(&m_longPressTimer, &QTimer::timeout, this, [this] {
        if (!m_pressed || !m_onLongPress)
            return;
        m_longPressed = true;
        endSplash();
        run(m_onLongPress);
    });
    m_singleTapTimer.setSingleShot(true);
    connect(&m_singleTapTimer, &QTimer::timeout, this, [this] {
        cancelLateTap();
        // Shown until now, or `hideEvent` would have dropped it.
        run(m_onTap);
    });
    setAttribute(Qt::WA_Hover);
    updateInteractivity();
}

void InkWell::setOnTap(Action action)
{
    m_onTap = std::move(action);
    updateInteractivity();
}

void InkWell::setOnDoubleTap(Action action)
{
    m_onDoubleTap = std::move(action);
    updateInteractivity();
}

void InkWell::setOnLongPress(Action action)
{
    m_onLongPress = std::move(action);
    updateInteractivity();
}

void InkWell::setInkShape(InkShape shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    update();
}

void InkWell::setInkColors(std::optional<InkColors> colors)
{
    m_inkColors = std::move(colors);
    update();
}

void InkWell::setInkEnabled(bool enabled)
{
    if (enabled == m_inkEnabled)
        return;
    m_inkEnabled = enabled;
    update();
}

void InkWell::setTakesClickFocus(bool takes)
{
    m_takesClickFocus = takes;
    updateInteractivity();
}

bool InkWell::isSplashing() const
{
    return m_splash.state() == QAbstractAnimation::Running ||
           m_fade.state() == QAbstractAnimation::Running || (m_pressed && m_inkEnabled);
}

void InkWell::updateInteractivity()
{
    const bool active = tappable() || m_onLongPress;
    setFocusPolicy(!active ? Qt::NoFocus : m_takesClickFocus ? Qt::StrongFocus : Qt::TabFocus);
    if (active)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    if (!active)
        resetInk();
    update();
}

void InkWell::paintSurface(QPainter &) {}

void InkWell::paintInk(QPainter &painter)
{
    if (!m_inkEnabled || !(tappable() || m_onLongPress))
        return;
    const bool focused = showsFocus();
    const bool splashing = m_splash.state() == QAbstractAnimation::Running ||
                           m_fade.state() == QAbstractAnimation::Running || m_pressed;
    // Most wells at rest show no ink: a clip to the shape costs more than the surface itself
    // (a list of bubbles paints dozens of them each frame).
    if (!focused && !m_hovered && !splashing)
        return;
    const ThemeData &theme = CorvaneTheme::of(this);
    const InkColors colors = m_inkColors.value_or(InkColors{theme.color(ColorRole::hoverWash),
                                                            theme.color(ColorRole::highlightWash),
                                                            theme.color(ColorRole::splashWash)});
    const QPainterPath shape = m_shape.path(inkBox());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(shape);
    painter.setPen(Qt::NoPen);
    if (focused)
        painter.fillPath(shape, theme.color(ColorRole::focusWash));
    if (m_hovered)
        painter.fillPath(shape, colors.hover);
    if (m_pressed)
        painter.fillPath(shape, colors.highlight);
    if (splashing) {
        // The ripple grows until it covers the farthest corner of the shape.
        const QRectF box = shape.boundingRect();
        double reach = 0;
        for (const QPointF corner :
             {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
            reach = std::max(reach, std::hypot(corner.x() - m_splashCentre.x(),
                                               corner.y() - m_splashCentre.y()));
        const double progress = m_splash.state() == QAbstractAnimation::Running
                                    ? m_splash.currentValue().toDouble()
                                    : 1.0;
        const double opacity =
            m_fade.state() == QAbstractAnimation::Running ? m_fade.currentValue().toDouble() : 1.0;
        QColor splash = colors.splash;
        splash.setAlphaF(float(splash.alphaF() * opacity));
        painter.setBrush(splash);
        const double radius = reach * progress;
        painter.drawEllipse(m_splashCentre, radius, radius);
    }
    painter.restore();
}

void InkWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintSurface(painter);
    paintInk(painter);
    if (showsFocus()) {
        const QRectF box = inkBox();
        // Each band follows the shape, its corners (or its circle) drawn in as far as the box.
        const auto shapeIn = [this, box](const QRectF &within) {
            InkShape shape = m_shape;
            shape.radius = std::max(0.0, shape.radius - (box.width() - within.width()) / 2);
            return shape.path(within);
        };
        FocusRing::paint(painter, shapeIn, box, CorvaneTheme::of(this));
    }
}

void InkWell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !(tappable() || m_onLongPress)) {
        WatchingWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    m_pressed = true;
    m_longPressed = false;
    if (m_onLongPress)
        m_longPressTimer.start();
    startSplash(event->position());
}

void InkWell::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        WatchingWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    // Dragging out of the surface gives the press up, as the platform's buttons do.
    if (!rect().contains(event->position().toPoint()))
        release(false);
}

void InkWell::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        WatchingWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    m_lateTapAt = event->globalPosition();
    release(rect().contains(event->position().toPoint()));
}

void InkWell::release(bool inside)
{
    m_pressed = false;
    m_longPressTimer.stop();
    endSplash();
    if (!inside || m_longPressed) {
        m_longPressed = false;
        return;
    }
    if (m_onDoubleTap) {
        if (m_singleTapTimer.isActive()) {
            cancelLateTap();
            run(m_onDoubleTap);
            return;
        }
        awaitSecondTap();
        return;
    }
    run(m_onTap);
}

void InkWell::awaitSecondTap()
{
    // A first tap waits to see whether a second one follows. Meanwhile the pointer is watched
    // wherever it goes: a drag begun over the page below is not this surface's to see.
    m_singleTapTimer.start(QApplication::doubleClickInterval());
    qApp->installEventFilter(this);
}

void InkWell::cancelLateTap()
{
    m_singleTapTimer.stop();
    qApp->removeEventFilter(this);
}

bool InkWell::eventFilter(QObject *watched, QEvent *event)
{
    // A press on another control is the person's next action: the tap that waited would land
    // after it (its menu closing the one just opened). A press reaches the widget under the
    // pointer first and then its parents, so one on this surface or on what it holds names no
    // other widget.
    if (event->type() == QEvent::MouseButtonPress && m_singleTapTimer.isActive() &&
        watched->isWidgetType() && watched != this &&
        !isAncestorOf(static_cast<QWidget *>(watched)))
        cancelLateTap();
    if (event->type() == QEvent::MouseMove && m_singleTapTimer.isActive()) {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (move->buttons() != Qt::NoButton &&
            (move->globalPosition() - m_lateTapAt).manhattanLength() >=
                QApplication::startDragDistance())
            cancelLateTap();
    }
    return WatchingWidget::eventFilter(watched, event);
}

void InkWell::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (tappable() && !event->isAutoRepeat() &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
         key == Qt::Key_Select)) {
        event->accept();
        activate();
        return;
    }
    WatchingWidget::keyPressEvent(event);
}

void InkWell::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    WatchingWidget::enterEvent(event);
}

void InkWell::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    WatchingWidget::leaveEvent(event);
}

void InkWell::hideEvent(QHideEvent *event)
{
    // Nothing animates on a hidden surface; a press in progress is given up.
    m_pressed = false;
    m_hovered = false;
    m_longPressTimer.stop();
    // A tap waiting for a second one is dropped with its page.
    cancelLateTap();
    resetInk();
    WatchingWidget::hideEvent(event);
}

void InkWell::focusInEvent(QFocusEvent *event)
{
    // The focus shows when the keyboard brought it (also back from a menu or a dialog the
    // keyboard closed), not when a click or a dialog opening did. A control the program gives
    // the focus after a key (the page a key opened) shows it too: the next key goes there. The
    // window coming back gives the focus back as it showed.
    m_focusVisible = FocusRing::shownAfter(event->reason(), m_focusVisible);
    update();
    WatchingWidget::focusInEvent(event);
}

void InkWell::focusOutEvent(QFocusEvent *event)
{
    update();
    WatchingWidget::focusOutEvent(event);
}

void InkWell::startSplash(QPointF centre)
{
    m_fade.stop();
    m_splashCentre = centre;
    if (m_inkEnabled && isVisible())
        m_splash.start();
    update();
}

void InkWell::endSplash()
{
    if (m_inkEnabled && isVisible())
        m_fade.start();
    update();
}

void InkWell::resetInk()
{
    m_splash.stop();
    m_fade.stop();
    update();
}

void InkWell::activate()
{
    if (!tappable() || !isEnabled())
        return;
    startSplash(QRectF(rect()).center());
    endSplash();
    run(m_onTap ? m_onTap : m_onDoubleTap);
}

void InkWell::activateLongPress()
{
    if (isEnabled())
        run(m_onLongPress);
}

namespace {

// The texts shown inside `view`, in the order of its children; the texts inside a control that
// can be pressed name that control and are left out.
void collectTexts(const QWidget *view, QStringList &texts)
{
    for (const QObject *child : view->children()) {
        const auto *widget = qobject_cast<const QWidget *>(child);
        if (!widget || widget->isHidden())
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            if (!label->text().isEmpty())
                texts << label->text();
            continue;
        }
        if (const auto *control = dynamic_cast<const AccessibleControl *>(widget)) {
            if (control->accessiblePressable())
                continue;
            if (control->accessibleRole() == QAccessible::StaticText) {
                if (const QString text = control->accessibleText(); !text.isEmpty())
                    texts << text;
                continue;
            }
        }
        collectTexts(widget, texts);
    }
}

} // namespace

QString InkWell::accessibleText() const
{
    QStringList texts;
    collectTexts(this, texts);
    return texts.join(QLatin1Char(' '));
}

QAccessible::Role InkWell::accessibleRole() const
{
    if (m_accessibleRole)
        return *m_accessibleRole;
    return tappable() ? QAccessible::Button : QAccessible::Pane;
}

void InkWell::setAccessibleChecked(std::optional<bool> checked)
{
    if (checked == m_accessibleChecked)
        return;
    m_accessibleChecked = checked;
    notifyAccessibleCheckedChanged(this);
}

bool InkWell::accessiblePressable() const
{
    return tappable() && isEnabled();
}

void InkWell::run(const Action &action)
{
    if (!action)
        return;
    // Copied: the action may replace the surface's actions or destroy the surface, so nothing
    // of the surface is touched after it.
    const Action copy = action;
    copy();
}
