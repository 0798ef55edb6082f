/*
 * Shows a nickname, or a busy arc with a loading text until the person's details are there.
 * `refresh` chooses between the two, and `sizeHint` and `resizeEvent` then take the arc's room
 * from whether it is hidden. No layout is involved: the arc and the text are placed by hand.
 */
#include "widgets/general/people/persona_name.h"

#include "utils/corvane/persona.h"
#include "widgets/general/busy/circular_busy.h"
#include "widgets/general/text/overflow_text.h"

PersonaName::PersonaName(QSharedPointer<Persona> persona, TextStyle style, bool possessive,
                         QWidget *parent)
    : WatchingWidget(parent), m_persona(std::move(persona)), m_possessive(possessive),
      m_busy(makeBusyMark(this, palette().color(QPalette::WindowText))),
      m_text(new OverflowText(QString(), std::move(style), this))
{
    m_text->setSoftWrap(false);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_busy->hide();
    refresh();
}

CircularBusy *PersonaName::makeBusyMark(QWidget *parent, const QColor &text)
{
    return new CircularBusy(busyColor(text), busySide, busyStroke, parent);
}

QColor PersonaName::busyColor(const QColor &text)
{
    QColor half = text;
    // Replaces the text's own alpha instead of scaling it: 127 of 255, whatever the text had.
    half.setAlpha(busyAlpha);
    return half;
}

QString PersonaName::nameOf(const Persona &persona, bool possessive)
{
    return persona.nickname() + (possessive ? QStringLiteral("'s") : QString());
}

void PersonaName::setTextStyle(TextStyle style)
{
    m_text->setTextStyle(std::move(style));
    m_busy->setColor(busyColor(m_text->textColor()));
}

QString PersonaName::text() const
{
    return m_text->text();
}

bool PersonaName::isShowingLoading() const
{
    // `isHidden` and not `isVisible`: the latter is also false while a parent is not on screen,
    // and the size hint would then leave out the arc.
    return !m_busy->isHidden();
}

void PersonaName::refresh()
{
    const bool loading = m_persona && m_persona->isLoading();
    if (loading) {
        watcher().watch(m_persona.data());
        m_text->setText(QStringLiteral(" Loading..."));
    } else {
        if (m_persona)
            watcher().unwatch(m_persona.data());
        m_text->setText(m_persona ? nameOf(*m_persona, m_possessive) : QString());
    }
    m_busy->setColor(busyColor(m_text->textColor()));
    // Must come before the placing below, which reads the arc's visibility to find where the text
    // starts.
    m_busy->setVisible(loading);
    updateGeometry();
    // A new text or arc leaves this widget's own size as it was, so Qt would send no resize event;
    // the children are placed by calling the handler directly.
    QResizeEvent event(size(), size());
    resizeEvent(&event);
}

QSize PersonaName::sizeHint() const
{
    const QSize text = m_text->sizeHint();
    const int busy = isShowingLoading() ? busySide : 0;
    return QSize(busy + text.width(), std::max(busy, text.height()));
}

bool PersonaName::event(QEvent *event)
{
    // The name is placed by hand: when its text asks for another size (a larger text scale),
    // the name tells its own parent and places the text anew.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        QResizeEvent resized(size(), size());
        resizeEvent(&resized);
    }
    return WatchingWidget::event(event);
}

void PersonaName::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    const int busy = isShowingLoading() ? busySide : 0;
    m_busy->move(0, (height() - busySide) / 2);
    const int textHeight = m_text->sizeHint().height();
    // At width 100 the text gets 90 from x = 10 while loading, else all 100 from 0.
    m_text->setGeometry(busy, (height() - textHeight) / 2, std::max(0, width() - busy), textHeight);
}
