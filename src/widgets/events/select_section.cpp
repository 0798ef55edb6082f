#include "widgets/events/select_section.h"

#include "widgets/color_role.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/controls/repeat_click_guard.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

SelectSection::SelectSection(QWidget *child, Action onTap, bool selected, QWidget *parent)
    : InkWell(parent), m_child(child), m_repeatClicks(new RepeatClickGuard(this)),
      m_onTap(std::move(onTap)), m_selected(selected)
{
    setObjectName(QStringLiteral("SelectSection"));
    setInkShape(InkShape::rounded(radius));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, halfGap, 0, halfGap);
    layout->setSpacing(0);
    if (m_child)
        layout->addWidget(m_child);
    applyTap();
}

SelectSection::~SelectSection()
{
    m_disposed = true;
    // The record is a QPointer, which clears only when the QObject part goes, long after this
    // class's part: the events the toolkit sends while the rest of the section is torn down
    // would find it here half destroyed.
    if (hoveredSection() == this)
        hoveredSection() = nullptr;
}

void SelectSection::setChild(QWidget *child)
{
    if (child == m_child)
        return;
    RetiredViews::retire(m_child);
    m_child = child;
    if (!m_child)
        return;
    layout()->addWidget(m_child);
    // Made after the sections below it (an editor opened later), its controls still come
    // between this section and the next for Tab, as on screen.
    TabOrder::follow(this, {m_child});
}

QPointer<SelectSection> &SelectSection::hoveredSection()
{
    static QPointer<SelectSection> section;
    return section;
}

SelectSection *SelectSection::hovered()
{
    return hoveredSection();
}

void SelectSection::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    applyTap();
    update();
}

void SelectSection::setSectionTap(Action onTap)
{
    m_onTap = std::move(onTap);
    applyTap();
}

void SelectSection::setField(QWidget *field)
{
    if (field == m_field)
        return;
    m_field = field;
    applyTap();
}

bool SelectSection::isKeepingRepeatClicks() const
{
    return m_repeatClicks->isGuarding();
}

void SelectSection::applyTap()
{
    // A selected section takes no taps.
    setOnTap(m_selected ? Action() : m_onTap);
    // A click on a selected section's surface goes on to the page around it; the focus it
    // would take on the way (the page's scroll area) stays in the field.
    if (m_selected && m_field)
        setFocusPolicy(Qt::ClickFocus);
}

void SelectSection::mouseReleaseEvent(QMouseEvent *event)
{
    const bool taps = event->button() == Qt::LeftButton && isPressed() && hasTap() &&
                      rect().contains(event->position().toPoint());
    // Before the tap, which may build the page anew around the section.
    if (taps)
        m_repeatClicks->tapped(event->globalPosition());
    InkWell::mouseReleaseEvent(event);
}

void SelectSection::focusInEvent(QFocusEvent *event)
{
    InkWell::focusInEvent(event);
    if (m_selected && m_field && event->reason() == Qt::MouseFocusReason)
        m_field->setFocus(Qt::MouseFocusReason);
}

void SelectSection::refresh()
{
    // The highlight is the section's own fill; the other washes of tap feedback stay.
    const ThemeData &theme = CorvaneTheme::of(this);
    setInkColors(InkColors{Qt::transparent, theme.color(ColorRole::highlightWash),
                           theme.color(ColorRole::splashWash)});
    InkWell::refresh();
}

bool SelectSection::isHighlighted() const
{
    return !m_selected && hoveredSection() == this;
}

QColor SelectSection::fillColor() const
{
    return CorvaneTheme::of(this).color(isHighlighted() ? ColorRole::sectionHover
                                                        : ColorRole::sectionSurface);
}

QColor SelectSection::outlineColor() const
{
    return CorvaneTheme::of(this).color(m_selected ? ColorRole::sectionSelectedOutline
                                                   : ColorRole::sectionOutline);
}

void SelectSection::clearHover()
{
    if (m_disposed)
        return;
    update();
}

void SelectSection::onHover(bool entered)
{
    if (m_disposed)
        return;
    QPointer<SelectSection> &hovered = hoveredSection();
    const QPointer<SelectSection> previous = hovered;
    if (entered && previous != this) {
        hovered = this;
        update();
    }
    // A section that was deleted meanwhile is simply gone from the pointer.
    if (previous && previous != hovered)
        previous->clearHover();
}

void SelectSection::enterEvent(QEnterEvent *event)
{
    if (!m_selected)
        onHover(true);
    InkWell::enterEvent(event);
}

void SelectSection::leaveEvent(QEvent *event)
{
    if (!m_selected)
        onHover(false);
    InkWell::leaveEvent(event);
}

QRectF SelectSection::inkBox() const
{
    return QRectF(rect().marginsRemoved(QMargins(0, halfGap, 0, halfGap)));
}

void SelectSection::paintSurface(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = inkBox().adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(outlineColor(), 1));
    painter.setBrush(fillColor());
    painter.drawRoundedRect(box, radius, radius);
}
