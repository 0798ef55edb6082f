// The field in the page that scrolls it: how tall an `asTallAsText` field may be there, and what
// of it the page keeps in view.

#include "widgets/events/event_text_field.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

QWidget *EventTextField::place() const
{
    for (QWidget *inside = parentWidget(); inside; inside = inside->parentWidget()) {
        const auto *area = qobject_cast<QAbstractScrollArea *>(inside->parentWidget());
        if (area && area->viewport() == inside)
            return inside;
    }
    return nullptr;
}

void EventTextField::watchPlace()
{
    QWidget *now = m_sizing == Sizing::asTallAsText ? place() : nullptr;
    if (now == m_place)
        return;
    if (m_place)
        m_place->removeEventFilter(this);
    for (const QMetaObject::Connection &connection : m_pageConnections)
        disconnect(connection);
    m_pageConnections.clear();
    m_place = now;
    if (m_place) {
        m_place->installEventFilter(this);
        const QScrollBar *bar =
            static_cast<QAbstractScrollArea *>(m_place->parentWidget())->verticalScrollBar();
        // The page scrolled by the user (the wheel, its bar, its keys): nothing of the field is
        // kept in view there until the caret moves again, so that the page does not jump back
        // to it when it rebuilds around the field.
        m_pageConnections << connect(bar, &QAbstractSlider::actionTriggered, this,
                                     [this] { m_inView = InView::nothing; });
        // The page grown or shrunk around the field (a section rebuilt): shown again.
        m_pageConnections << connect(bar, &QAbstractSlider::rangeChanged, this,
                                     [this] { keepInView(); });
    }
    updateGeometry();
}

bool EventTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_place && event->type() == QEvent::Resize &&
        static_cast<QResizeEvent *>(event)->oldSize().height() != m_place->height())
        updateGeometry();
    return QPlainTextEdit::eventFilter(watched, event);
}

void EventTextField::keepInView(std::optional<InView> what)
{
    if (what)
        m_inView = *what;
    // After the layout has settled, which may give the field the height of a new line and then
    // move it as the page grows around it: each of those steps asks again.
    if (m_inView == InView::nothing || !hasFocus() || m_inViewQueued)
        return;
    m_inViewQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_inViewQueued = false;
            showInPlace();
        },
        Qt::QueuedConnection);
}

void EventTextField::showInPlace()
{
    auto *area = m_place ? qobject_cast<QScrollArea *>(m_place->parentWidget()) : nullptr;
    if (!area || !area->widget() || !hasFocus())
        return;
    QRect shown;
    int room = 0;
    if (m_inView == InView::field) {
        // With the room around it, where its section's title is.
        shown = QRect(mapTo(area->widget(), QPoint(0, 0)), size());
        room = roomAroundLines * lineHeight() / 2;
    } else if (m_inView == InView::caret && viewport()->rect().contains(cursorRect())) {
        // With the room of the field's margin below it, so the line shows whole.
        shown =
            QRect(viewport()->mapTo(area->widget(), cursorRect().topLeft()), cursorRect().size());
        room = int(std::ceil(document()->documentMargin()));
    } else {
        return;
    }
    area->ensureVisible(shown.center().x(), shown.center().y(), 0, shown.height() / 2 + room);
}

EventTextField::Measure EventTextField::measure() const
{
    // The laid-out height of the blocks: at a text scale the lines are a fraction of a pixel
    // taller than the font's rounded line spacing, and a field short by that fraction scrolls
    // its first line away. No block below the place's height is laid out: measuring a long
    // text whole took the better part of a second.
    const QWidget *in = m_sizing == Sizing::asTallAsText ? place() : nullptr;
    const int most = in ? std::max(in->height() - roomAroundLines * lineHeight(), lineHeight()) : 0;
    double height = 0;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        height += blockBoundingRect(block).height();
        if (in && withMargins(height) > most)
            return {most, true};
    }
    return {withMargins(std::max(height, oneLine())), false};
}

void EventTextField::followText()
{
    const Measure wanted = measure();
    // The bar shows while the text scrolls in the field; while the field grows with its text
    // it would flash at each new line, before the layout gives the field its height.
    const Qt::ScrollBarPolicy bar = wanted.cut ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != bar)
        setVerticalScrollBarPolicy(bar);
    // Enter scrolls the view to keep the caret in sight before the layout gives the field the
    // height of its new line; grown to its text, the field shows it all from the first line
    // (else the first lines stay scrolled out of a field tall enough for them).
    if (!wanted.cut && height() >= wanted.height)
        verticalScrollBar()->setValue(0);
}

void EventTextField::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    if (m_sizing == Sizing::fillsPlace)
        return;
    followText();
    updateGeometry();
    // Grown by a line typed, the field may reach below the page's view.
    keepInView();
}

void EventTextField::moveEvent(QMoveEvent *event)
{
    QPlainTextEdit::moveEvent(event);
    // Moved down by the page's layout (the sections above it grown, or squeezed no more).
    if (m_sizing == Sizing::asTallAsText)
        keepInView();
}
