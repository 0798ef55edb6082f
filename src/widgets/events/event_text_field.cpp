#include "widgets/events/event_text_field.h"

#include "utils/extensions/string_extension.h"
#include "widgets/corvane_theme.h"
#include "widgets/events/event_text_field_accessible.h"
#include "widgets/view/input_hint.h"
#include "widgets/view/media_query.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

EventTextField::EventTextField(const QString &text, bool multiLine, TextStyle style, Sizing sizing,
                               QWidget *parent)
    : QPlainTextEdit(parent), m_multiLine(multiLine), m_sizing(sizing), m_style(std::move(style)),
      m_watcher(this, [this] { refresh(); })
{
    EventTextFieldAccessible::install();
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
    // interface, a drop's move, a program): the lines in the document are the start of the
    // whole text, so the change stands as made on the whole text, and the rest goes in at once
    // after it, as if it had been there before. Deleting every line there is such a change: the
    // lines still to come stay. Only the document cleared (the text set anew) replaces the
    // whole text, the rest included: a clear takes the document's last paragraph end too, which
    // no cursor can, and tells of it out of step with what the document holds.
    m_characters = document()->characterCount();
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int from, int removed, int added) {
                m_pieceStarts.reset();
                const int before = m_characters;
                const int now = document()->characterCount();
                m_characters = now;
                // What assistive technology is told next looks only here: a change before
                // the start or past the end of an earlier one widens it.
                m_untoldFrom = m_untoldFrom < 0 ? from : std::min(m_untoldFrom, from);
                m_untoldTail = std::min(m_untoldTail, now - (from + added));
                if (m_inserting)
                    return;
                // The lines there are looked at once the change is done (`tidyPieces`).
                m_changedFrom = m_changedFrom < 0 ? from : std::min(m_changedFrom, from);
                m_changedTo = std::max(m_changedTo, from + added);
                if (!isFilling())
                    return;
                m_changedWhileFilling = true;
                if (removed >= before || before - removed + added != now)
                    m_replacedWhileFilling = true;
            });
    // A new edit says so before its change; an undo or redo does not (it puts the lines back as
    // they were, marks and all).
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] {
        if (!m_inserting)
            m_newEdit = true;
    });
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        // Also after a change of a line's format (a piece's mark), which may come without the
        // change above.
        m_pieceStarts.reset();
        if (m_inserting)
            return;
        const bool newEdit = std::exchange(m_newEdit, false) || !document()->isUndoRedoEnabled();
        if (m_changedFrom >= 0) {
            const int from = std::exchange(m_changedFrom, -1);
            const int to = std::exchange(m_changedTo, -1);
            tidyPieces(from, to, newEdit);
        }
        if (m_replacedWhileFilling)
            endFilling();
        else if (m_changedWhileFilling)
            fill(true);
        tellAccessibleChange();
    });

    // The caret the user puts somewhere stays there while the rest goes in, also at the end of
    // the lines in so far; only the caret the field put at the end of the text moves on with it.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!m_inserting)
            m_caretAtTextEnd = false;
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
            if (!m_inserting && hasFocus())
                keepInView(InView::caret);
        });
    }
}

QString EventTextField::text() const
{
    QString whole = textBetween(0, document()->characterCount() - 1);
    if (isFilling())
        whole.append(QStringView(m_rest).mid(m_restAt));
    return whole;
}

void EventTextField::setText(const QString &text)
{
    endFilling();
    m_rest = text;
    m_restAt = 0;
    m_restStart = LineStart::textStart;
    const SliceEnd first = restSliceEnd(false);
    m_inserting = true;
    // Nothing of the filling is the user's to undo.
    document()->setUndoRedoEnabled(false);
    setPlainText(QString());
    // The text control the field edits through tells assistive technology of each change of
    // the document, at the document's offsets, and connects to the document for it whenever
    // a text is set: the field tells it instead (`tellAccessibleChange`).
    for (QObject *child : children()) {
        if (child->inherits("QWidgetTextControl")) {
            disconnect(document(), &QTextDocument::contentsChange, child, nullptr);
            m_tellsChanges = true;
        }
    }
    QTextCursor at(document());
    putIn(at, m_rest, 0, first.end, LineStart::textStart);
    m_inserting = false;
    m_restAt = first.end;
    m_restStart = first.next;
    if (isFilling()) {
        m_fillTimer.start();
    } else {
        m_rest.clear();
        m_restAt = 0;
        document()->setUndoRedoEnabled(true);
    }
    document()->setModified(false);
    tellAccessibleChange();
    // Placed before the first show the caret would have the lines before it laid out at a
    // width the field does not have yet: it goes to the end when the field is shown.
    if (isVisible())
        caretToTextEnd();
    else
        m_caretToEnd = true;
}

void EventTextField::tellAccessibleChange()
{
    if (!m_tellsChanges || !QAccessible::isActive()) {
        // Told again from the text as it stands once assistive technology listens.
        m_toldText.reset();
        return;
    }
    // Only the part of the document that changed is read again: a key typed in a memo of
    // 20,000 lines built and compared its whole text, megabytes each time, and held the window
    // long enough for assistive technology's own questions to go unanswered. The whole text
    // is read while lines are still going in (its rest is no part of the document) and after
    // the text was set anew.
    const int from = std::exchange(m_untoldFrom, -1);
    const int tail = std::exchange(m_untoldTail, std::numeric_limits<int>::max());
    const bool wasFilling = std::exchange(m_toldWhileFilling, isFilling());
    const bool whole =
        std::exchange(m_untoldWhole, false) || !m_toldText || wasFilling || isFilling();
    if (!whole && from < 0)
        return;
    qsizetype textFrom = 0;
    qsizetype textTail = 0;
    if (!whole) {
        // A line feed before a line, or its absence before a piece, stands for the document's
        // character before the line, whose mark the change may have set: two characters more
        // on either side take it in.
        const int last = document()->characterCount() - 1;
        textFrom = textOffset(std::max(0, from - 2));
        textTail = textLength() - textOffset(std::min(last, last + 1 - tail + 2));
        if (textFrom + textTail > m_toldText->size() || textFrom + textTail > textLength())
            textFrom = textTail = 0;
    }
    QString now = text(textFrom, textLength() - textTail);
    if (!m_toldText) {
        m_toldText = std::move(now);
        return;
    }
    const QStringView before =
        QStringView(*m_toldText).mid(textFrom, m_toldText->size() - textFrom - textTail);
    const auto [inStart, end] = StringExtension::differenceBetween(before, now);
    const qsizetype start = textFrom + inStart;
    const qsizetype removed = before.size() - inStart - end;
    const QString added = now.mid(inStart, now.size() - inStart - end);
    if (removed > 0 || !added.isEmpty()) {
        // As the toolkit tells it: the removed text as that many spaces.
        if (removed == 0) {
            QAccessibleTextInsertEvent event(this, int(start), added);
            QAccessible::updateAccessibility(&event);
        } else if (added.isEmpty()) {
            QAccessibleTextRemoveEvent event(this, int(start), QString(removed, u' '));
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextUpdateEvent event(this, int(start), QString(removed, u' '), added);
            QAccessible::updateAccessibility(&event);
        }
        m_toldText->replace(start, removed, added);
    }
}

void EventTextField::caretToTextEnd()
{
    moveCursor(QTextCursor::End);
    m_caretAtTextEnd = true;
}

void EventTextField::fill(bool all)
{
    if (!isFilling()) {
        m_fillTimer.stop();
        return;
    }
    const SliceEnd slice = restSliceEnd(all);
    // At the end of the document. The caret the field put at the end of the text moves on
    // with it; one the user put there (a click, a drop at the end of the lines in so far)
    // stays where it was put, and so does the view.
    // (Numbers, not a copy of the cursor, which would move along with it.)
    const int anchor = textCursor().anchor();
    const int position = textCursor().position();
    const int scrolled = verticalScrollBar()->value();
    QTextCursor at(document());
    at.movePosition(QTextCursor::End);
    m_inserting = true;
    putIn(at, m_rest, m_restAt, slice.end, m_restStart);
    const QTextCursor moved = textCursor();
    if (!m_caretAtTextEnd && (moved.anchor() != anchor || moved.position() != position)) {
        QTextCursor back(document());
        back.setPosition(anchor);
        back.setPosition(position, QTextCursor::KeepAnchor);
        setTextCursor(back);
        verticalScrollBar()->setValue(scrolled);
    }
    m_inserting = false;
    m_restAt = slice.end;
    m_restStart = slice.next;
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
    // The rest dropped is no change of the document's.
    m_untoldWhole = true;
    m_changedWhileFilling = false;
    m_replacedWhileFilling = false;
    if (m_rest.isEmpty())
        return;
    m_rest.clear();
    m_restAt = 0;
    m_restStart = LineStart::textStart;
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
    m_removalStart = removalStart(textCursor());
    const auto handled = qScopeGuard([this] { m_removalStart.reset(); });
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        // A new line as Enter makes it: the text holds line feeds, not the document's own line
        // separator, which would go to the service as it is.
        QKeyEvent enter(event->type(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QPlainTextEdit::keyPressEvent(&enter);
        event->setAccepted(enter.isAccepted());
        return;
    }
    stepOverPieceEnd(event);
    QPlainTextEdit::keyPressEvent(event);
}

void EventTextField::inputMethodEvent(QInputMethodEvent *event)
{
    fill(true);
    m_removalStart = removalStart(textCursor());
    QPlainTextEdit::inputMethodEvent(event);
    m_removalStart.reset();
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
    if (!source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor at = textCursor();
    putInAsPasted(at, source->text());
    setTextCursor(at);
    ensureCursorVisible();
}

void EventTextField::putInAsPasted(QTextCursor &at, QString text)
{
    if (!m_multiLine) {
        // A one-line field takes pasted lines as one.
        text.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    }
    // Put in as the field holds it, a long paragraph as its pieces: laid out whole first, a
    // pasted word of a million characters would hold the window.
    const std::optional<RemovalStart> removed = removalStart(at);
    m_inserting = true;
    at.beginEditBlock();
    at.removeSelectedText();
    if (removed && continuesParagraph(at.block()) != removed->continues)
        setContinues(at, removed->continues);
    const int from = at.position();
    putIn(at, text, 0, text.size(), LineStart::textStart);
    const int to = at.position();
    at.endEditBlock();
    m_inserting = false;
    // The lines it joined at its ends may be long now.
    tidyPieces(from, to, true);
    tellAccessibleChange();
}

void EventTextField::replaceText(qsizetype from, qsizetype to, const QString &text)
{
    // Done to the whole text, as what the user does.
    fill(true);
    const qsizetype length = textLength();
    from = std::clamp<qsizetype>(from, 0, length);
    to = std::clamp<qsizetype>(to, from, length);
    QTextCursor at(document());
    at.setPosition(documentPosition(from));
    at.setPosition(documentPosition(to), QTextCursor::KeepAnchor);
    putInAsPasted(at, text);
}

void EventTextField::setTextSelection(qsizetype anchor, qsizetype position)
{
    // A place in the text still to come: it goes in first.
    if (isFilling() && std::max(anchor, position) > textOffset(document()->characterCount() - 1))
        fill(true);
    QTextCursor selection(document());
    selection.setPosition(documentPosition(anchor));
    selection.setPosition(documentPosition(position), QTextCursor::KeepAnchor);
    setTextCursor(selection);
}

void EventTextField::mousePressEvent(QMouseEvent *event)
{
    // The caret goes where the click is, also where it stands already (the end of the lines in
    // so far).
    m_caretAtTextEnd = false;
    QPlainTextEdit::mousePressEvent(event);
}

void EventTextField::dropEvent(QDropEvent *event)
{
    m_caretAtTextEnd = false;
    QPlainTextEdit::dropEvent(event);
}

void EventTextField::showEvent(QShowEvent *event)
{
    if (m_caretToEnd) {
        m_caretToEnd = false;
        caretToTextEnd();
    }
    QPlainTextEdit::showEvent(event);
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        if (!isReadOnly())
            setFocus(Qt::OtherFocusReason);
        // Shown for the first time the field scrolled to the caret at the end; a long text is
        // read from its first line (a memo's title), the caret staying where typing goes on.
        verticalScrollBar()->setValue(0);
        // In a page that scrolls, the field comes into its view from that first line.
        if (m_sizing == Sizing::asTallAsText)
            keepInView(InView::field);
    }
}
