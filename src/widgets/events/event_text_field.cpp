#include "widgets/events/event_text_field.h"

#include "widgets/corvane_theme.h"
#include "widgets/view/input_hint.h"
#include "widgets/view/media_query.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

namespace {

// Where a slice of `EventTextField::fillSliceLines` lines of `text` from `from` on ends: at
// the line feed after them, or none when the text ends first.
qsizetype sliceEnd(const QString &text, qsizetype from)
{
    qsizetype end = from;
    for (int line = 0; line < EventTextField::fillSliceLines && end >= 0; ++line)
        end = text.indexOf(QLatin1Char('\n'), end + 1);
    return end;
}

} // namespace

EventTextField::EventTextField(const QString &text, bool multiLine, TextStyle style, Sizing sizing,
                               QWidget *parent)
    : QPlainTextEdit(parent), m_multiLine(multiLine), m_sizing(sizing), m_style(std::move(style)),
      m_watcher(this, [this] { refresh(); })
{
    const bool fills = sizing == Sizing::fillsPlace;
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A field as tall as its text shows its bar only once the text is taller than its place.
    setVerticalScrollBarPolicy(fills ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, fills ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    document()->setDocumentMargin(2);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // A timer rather than a queued call: it fires once per turn of the event loop, after what
    // the turn had to paint.
    m_fillTimer.setInterval(0);
    connect(&m_fillTimer, &QTimer::timeout, this, [this] { fill(); });
    // A change that none of the field's own ways saw coming (assistive technology's text
    // interface, a program): the lines in the document are the start of the whole text, at the
    // same offsets, so the change stands as made on the whole text and the rest goes on going in
    // after it. Only a change that takes away every line there (the text set anew, or all of it
    // deleted) replaces the whole text, the rest included.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int from, int removed, int added) {
                if (m_inserting || !isFilling())
                    return;
                m_changedWhileFilling = true;
                const int before = document()->characterCount() - added + removed;
                if (from == 0 && removed >= before - 1)
                    m_replacedWhileFilling = true;
            });
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_replacedWhileFilling)
            endFilling();
    });
    setText(text);
    if (!fills) {
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                this, [this] {
                    updateGeometry();
                    // A text that grows past the field's place without resizing it (the field
                    // keeps to its place) shows the bar; once per turn, as the layout settles.
                    if (!m_followQueued) {
                        m_followQueued = true;
                        QMetaObject::invokeMethod(
                            this,
                            [this] {
                                m_followQueued = false;
                                followText();
                            },
                            Qt::QueuedConnection);
                    }
                });
        connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
            if (m_inserting || !hasFocus())
                return;
            m_followingCaret = true;
            followCaret();
        });
    }
}

QString EventTextField::text() const
{
    if (!isFilling())
        return toPlainText();
    QString whole = toPlainText();
    whole.append(QStringView(m_rest).mid(m_restAt));
    return whole;
}

void EventTextField::setText(const QString &text)
{
    endFilling();
    const qsizetype cut = sliceEnd(text, 0);
    m_inserting = true;
    setPlainText(cut > 0 ? text.left(cut) : text);
    m_inserting = false;
    if (cut > 0) {
        m_rest = text;
        m_restAt = cut;
        // Nothing of the filling is the user's to undo.
        document()->setUndoRedoEnabled(false);
        m_fillTimer.start();
    }
    // Placed before the first show the caret would have the lines before it laid out at a
    // width the field does not have yet: it goes to the end when the field is shown.
    if (isVisible())
        moveCursor(QTextCursor::End);
    else
        m_caretToEnd = true;
}

void EventTextField::fill(bool all)
{
    if (!isFilling()) {
        m_fillTimer.stop();
        return;
    }
    qsizetype end = all ? -1 : sliceEnd(m_rest, m_restAt);
    if (end < 0)
        end = m_rest.size();
    // At the end of the document: the caret, when it is there, moves on with the text.
    QTextCursor at(document());
    at.movePosition(QTextCursor::End);
    m_inserting = true;
    at.insertText(m_rest.mid(m_restAt, end - m_restAt));
    m_inserting = false;
    m_restAt = end;
    if (!isFilling()) {
        const bool changed = m_changedWhileFilling;
        endFilling();
        if (!changed)
            document()->setModified(false);
    }
}

void EventTextField::endFilling()
{
    m_fillTimer.stop();
    m_changedWhileFilling = false;
    m_replacedWhileFilling = false;
    if (m_rest.isEmpty())
        return;
    m_rest.clear();
    m_restAt = 0;
    document()->setUndoRedoEnabled(true);
}

void EventTextField::setHint(const QString &hint)
{
    // At the theme's hint size, as every input's hint.
    InputHint::install(this, hint);
    updateGeometry();
}

void EventTextField::refresh()
{
    watchPlace();
    const ThemeData &theme = CorvaneTheme::of(this);
    const TextStyle style = theme.textTheme.bodyMedium().merge(m_style);
    const QFont font = style.font(MediaQuery::of(this).textScaleFactor());
    if (font != this->font())
        setFont(font);
    QPalette own = palette();
    const QColor text = style.colorOr(theme.color(ColorRole::schemeOnSurface));
    own.setColor(QPalette::Text, text);
    own.setColor(QPalette::Base, Qt::transparent);
    QColor hint = text;
    hint.setAlphaF(0.5);
    own.setColor(QPalette::PlaceholderText, hint);
    setPalette(own);
    updateGeometry();
}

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
    disconnect(m_pageScrolled);
    m_place = now;
    if (m_place) {
        m_place->installEventFilter(this);
        // The page scrolled by another hand (the wheel, its bar): the caret is no longer
        // followed there until it moves again, so that the page does not jump back to it when it
        // rebuilds around the field.
        auto *area = static_cast<QAbstractScrollArea *>(m_place->parentWidget());
        m_pageScrolled =
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
                if (!m_showingCaret)
                    m_followingCaret = false;
            });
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

void EventTextField::followCaret()
{
    // After the layout has settled, which may give the field the height of a new line and then
    // move it as the page grows around it: each of those steps asks again.
    if (!m_followingCaret || !hasFocus() || m_caretQueued)
        return;
    m_caretQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_caretQueued = false;
            showCaretInPlace();
        },
        Qt::QueuedConnection);
}

void EventTextField::showCaretInPlace()
{
    auto *area = m_place ? qobject_cast<QScrollArea *>(m_place->parentWidget()) : nullptr;
    const QRect caret = cursorRect();
    if (!area || !area->widget() || !hasFocus() || !viewport()->rect().contains(caret))
        return;
    const QPoint middle = viewport()->mapTo(area->widget(), caret.center());
    // With the room of the field's margin below it, so the line shows whole.
    m_showingCaret = true;
    area->ensureVisible(middle.x(), middle.y(), 0,
                        caret.height() / 2 + int(std::ceil(document()->documentMargin())));
    m_showingCaret = false;
}

EventTextField::Measure EventTextField::measure() const
{
    // The laid-out height of the blocks: at a text scale the lines are a fraction of a pixel
    // taller than the font's rounded line spacing, and a field short by that fraction scrolls
    // its first line away. No block below the place's height is laid out: measuring a long
    // text whole took the better part of a second.
    const QWidget *in = m_sizing == Sizing::asTallAsText ? place() : nullptr;
    const int most = in ? std::max(in->height(), lineHeight()) : 0;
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

int EventTextField::lineHeight() const
{
    return withMargins(oneLine());
}

double EventTextField::oneLine() const
{
    const double line = QFontMetricsF(font()).lineSpacing();
    // Room for the hint, which is drawn larger than the text: it shows whole while the field
    // is empty, and the field keeps its height when the first letter replaces it.
    if (const InputHint *hint = InputHint::of(this))
        return std::max(line, hint->lineHeight());
    return line;
}

int EventTextField::withMargins(double textHeight) const
{
    const QMargins margins = contentsMargins();
    return int(std::ceil(textHeight + 2 * document()->documentMargin())) + margins.top() +
           margins.bottom();
}

QSize EventTextField::sizeHint() const
{
    // A field that fills its place asks for a line and takes what the layout gives it.
    return QSize(QPlainTextEdit::sizeHint().width(),
                 m_sizing == Sizing::fillsPlace ? lineHeight() : measure().height);
}

QSize EventTextField::minimumSizeHint() const
{
    return QSize(40, m_sizing == Sizing::fillsPlace ? lineHeight() : measure().height);
}

void EventTextField::keyPressEvent(QKeyEvent *event)
{
    // What the user does is done to the whole text: the text still to come goes in first.
    fill(true);
    if (!m_multiLine && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        Q_EMIT completed();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void EventTextField::inputMethodEvent(QInputMethodEvent *event)
{
    fill(true);
    QPlainTextEdit::inputMethodEvent(event);
}

void EventTextField::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu selects all, deletes and pastes.
    fill(true);
    QPlainTextEdit::contextMenuEvent(event);
}

void EventTextField::insertFromMimeData(const QMimeData *source)
{
    fill(true);
    if (m_multiLine || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // A one-line field takes pasted lines as one.
    QString text = source->text();
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    insertPlainText(text);
}

void EventTextField::showEvent(QShowEvent *event)
{
    if (m_caretToEnd) {
        m_caretToEnd = false;
        moveCursor(QTextCursor::End);
    }
    QPlainTextEdit::showEvent(event);
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        if (!isReadOnly())
            setFocus(Qt::OtherFocusReason);
        // Shown for the first time the field scrolled to the caret at the end; a long text is
        // read from its first line (a memo's title), the caret staying where typing goes on.
        verticalScrollBar()->setValue(0);
    }
}

void EventTextField::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    if (m_sizing == Sizing::fillsPlace)
        return;
    followText();
    updateGeometry();
    // Grown by a line typed, the field may reach below the page's view.
    followCaret();
}

void EventTextField::moveEvent(QMoveEvent *event)
{
    QPlainTextEdit::moveEvent(event);
    // Moved down by the page's layout (the sections above it grown, or squeezed no more).
    if (m_sizing == Sizing::asTallAsText)
        followCaret();
}
