/*
 * Holds the pages in a stacked widget and runs one timed fade per change. showPage() takes a
 * picture of the stack before switching; the animation then drives m_progress, which sets both the
 * opacity of the incoming stack and that of the picture painted by paintEvent(). Only a visible
 * switcher fades; a hidden one changes page at once.
 */
#include "pages/login/phase_switcher.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

PhaseSwitcher::PhaseSwitcher(int durationMs, QWidget *parent)
    : QWidget(parent), m_stack(new QStackedWidget(this)), m_fade(new QVariantAnimation(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    m_fade->setDuration(durationMs);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setEasingCurve(QEasingCurve::Linear);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toDouble();
        if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_stack->graphicsEffect()))
            effect->setOpacity(m_progress);
        // The effect covers only the stack; the outgoing picture is painted by this widget, which
        // needs its own repaint.
        update();
    });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        m_outgoing = QPixmap();
        m_progress = 1;
        m_stack->setGraphicsEffect(nullptr);
        update();
    });
}

void PhaseSwitcher::addPage(QWidget *page)
{
    // The first page added becomes the current one and keeps its policy; the ignored policy stops
    // later pages from enlarging the stack.
    if (m_stack->count() > 0)
        page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_stack->addWidget(page);
}

QWidget *PhaseSwitcher::currentPage() const
{
    return m_stack->currentWidget();
}

void PhaseSwitcher::showPage(QWidget *page)
{
    if (page == m_stack->currentWidget())
        return;
    m_fade->stop();
    // A page that was never shown has nothing to fade out.
    m_outgoing = isVisible() && m_stack->currentWidget() ? m_stack->grab() : QPixmap();
    m_stack->setCurrentWidget(page);
    // Only the page shown counts for the size.
    for (int i = 0; i < m_stack->count(); ++i) {
        QWidget *each = m_stack->widget(i);
        each->setSizePolicy(each == page ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                            each == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    updateGeometry();
    if (!isVisible()) {
        m_progress = 1;
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(m_stack);
    effect->setOpacity(0);
    // Replaces, and so deletes, an effect left by an interrupted fade, since stop() does not emit
    // finished.
    m_stack->setGraphicsEffect(effect);
    m_progress = 0;
    m_fade->start();
}

bool PhaseSwitcher::isAnimating() const
{
    return m_fade->state() == QAbstractAnimation::Running;
}

QSize PhaseSwitcher::sizeHint() const
{
    return m_stack->currentWidget() ? m_stack->currentWidget()->sizeHint() : QWidget::sizeHint();
}

QSize PhaseSwitcher::minimumSizeHint() const
{
    return m_stack->currentWidget() ? m_stack->currentWidget()->minimumSizeHint()
                                    : QWidget::minimumSizeHint();
}

void PhaseSwitcher::paintEvent(QPaintEvent *)
{
    if (m_outgoing.isNull() || m_progress >= 1)
        return;
    QPainter painter(this);
    // Painted before the child stack, so it lies beneath; at progress 0.25 the picture has opacity
    // 0.75 and the stack 0.25.
    painter.setOpacity(1 - m_progress);
    painter.drawPixmap(m_stack->geometry().topLeft(), m_outgoing);
}
