/*
 * Answers a screen reader's questions about a text field, and carries out its edits, in offsets of
 * the field's joined text. Each call reads the field afresh, since nothing is cached here: offsets
 * coming in become document positions through `documentPosition`, and positions of the caret, a
 * line or a point go back through `textOffset`. Screen lines are worked out by `lineAt`, on which
 * the three line queries rest, while other boundaries are left to the toolkit's defaults. Edits
 * end in the field's `replaceText`, after a check that it is not read only. The factory has to be
 * installed before the toolkit first asks for a field's accessible.
 */
#include "widgets/events/event_text_field_accessible.h"

#include "widgets/events/event_text_field.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Goes by the object's type and ignores the class name, so a subclass of the field gets this
// accessible too. Null leaves other objects to the remaining factories; an interface returned here
// belongs to the toolkit.
QAccessibleInterface *eventTextFieldFactory(const QString &, QObject *object)
{
    if (auto *field = qobject_cast<EventTextField *>(object))
        return new EventTextFieldAccessible(field);
    return nullptr;
}

} // namespace

EventTextFieldAccessible::EventTextFieldAccessible(EventTextField *field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{}

void EventTextFieldAccessible::install()
{
    // The initialiser of a function's static runs on the first call only, so each field's
    // constructor may call this.
    static const bool installed = [] {
        QAccessible::installFactory(eventTextFieldFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

EventTextField *EventTextFieldAccessible::field() const
{
    // The cast holds because the constructor accepts nothing but an `EventTextField`.
    return static_cast<EventTextField *>(widget());
}

QString EventTextFieldAccessible::text(QAccessible::Text t) const
{
    // Only the value is the field's text; name, description and the like come from the widget.
    if (t == QAccessible::Value)
        return field()->text();
    return QAccessibleWidget::text(t);
}

void EventTextFieldAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    if (!field()->isReadOnly())
        field()->replaceText(0, field()->textLength(), text);
}

QAccessible::State EventTextFieldAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    state.multiLine = field()->isMultiLine();
    if (field()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    return state;
}

void *EventTextFieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // With several base classes, each interface lies at its own address within the object. The
    // cast to the exact base must come before the pointer turns into `void *`, or the caller would
    // use the wrong part of the object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

// --- Selection and caret ---

void EventTextFieldAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const QTextCursor caret = field()->textCursor();
    // Without a selection, or for an index other than 0, both offsets stay 0. Otherwise start is
    // the smaller one, whichever way the user selected.
    if (selectionIndex != 0 || !caret.hasSelection())
        return;
    *startOffset = int(field()->textOffset(caret.selectionStart()));
    *endOffset = int(field()->textOffset(caret.selectionEnd()));
}

int EventTextFieldAccessible::selectionCount() const
{
    return field()->textCursor().hasSelection() ? 1 : 0;
}

void EventTextFieldAccessible::addSelection(int startOffset, int endOffset)
{
    // One selection only, as the field has.
    setSelection(0, startOffset, endOffset);
}

void EventTextFieldAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    // `textCursor()` gives a copy, so the change takes effect only once it is set back; the caret
    // itself stays where it was.
    QTextCursor caret = field()->textCursor();
    caret.clearSelection();
    field()->setTextCursor(caret);
}

void EventTextFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        field()->setTextSelection(startOffset, endOffset);
}

int EventTextFieldAccessible::cursorPosition() const
{
    return int(field()->textOffset(field()->textCursor().position()));
}

void EventTextFieldAccessible::setCursorPosition(int position)
{
    // Anchor and caret at the same offset leave nothing selected.
    field()->setTextSelection(position, position);
}

// --- Text ---

QString EventTextFieldAccessible::text(int startOffset, int endOffset) const
{
    // -1 asks for the text up to its end.
    if (endOffset < 0)
        endOffset = characterCount();
    return field()->text(startOffset, endOffset);
}

int EventTextFieldAccessible::characterCount() const
{
    return int(field()->textLength());
}

// Writes the two offsets only on success, so a caller may fall back to something else with its
// outputs untouched.
bool EventTextFieldAccessible::lineAt(int offset, int *startOffset, int *endOffset) const
{
    const EventTextField *field = this->field();
    const QTextDocument *document = field->document();
    // The document counts one separator after its last line, so the last place for a caret is one
    // less. That place is accepted below, and a caret at the end of the text still has a line.
    const int last = document->characterCount() - 1;
    if (offset < 0 || offset > field->textOffset(last))
        return false;
    const int position = field->documentPosition(offset);
    const QTextBlock block = document->findBlock(position);
    if (!block.isValid())
        return false;
    // Lays out this one line of the document (a piece at most), if it is not yet.
    document->documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    // The layout counts from the start of its block, hence the subtraction here and the block's
    // position added back below. If no line is found, the whole block stands as the line.
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    int from = block.position();
    int to = block.position() + block.length() - 1;
    bool lastOfLine = true;
    if (line.isValid()) {
        from += line.textStart();
        // With the spaces at its end, up to where the next line starts.
        lastOfLine = line.lineNumber() == layout->lineCount() - 1;
        // A block of 100 characters wrapped after 60 gives 0 to 60 for its first line, and 60 to
        // 100 for its second.
        if (!lastOfLine)
            to = block.position() + line.textStart() + line.textLength();
    }
    *startOffset = int(field->textOffset(from));
    *endOffset = int(field->textOffset(to));
    // The last line of a paragraph takes the line feed that ends it; a piece's end is none.
    const QTextBlock next = block.next();
    // In "ab\ncd", offset 1 gives 0 to 2, then 3 with the line feed. Where a piece follows, the
    // end already equals the next line's start, and one more would take a character from it.
    if (lastOfLine && next.isValid() && !EventTextField::continuesParagraph(next))
        ++*endOffset;
    return true;
}

QString EventTextFieldAccessible::textAtOffset(int offset,
                                               QAccessible::TextBoundaryType boundaryType,
                                               int *startOffset, int *endOffset) const
{
    if (boundaryType == QAccessible::LineBoundary && lineAt(offset, startOffset, endOffset))
        return text(*startOffset, *endOffset);
    // Also reached for a line that `lineAt` refuses, such as one at a negative offset.
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

QString EventTextFieldAccessible::textBeforeOffset(int offset,
                                                   QAccessible::TextBoundaryType boundaryType,
                                                   int *startOffset, int *endOffset) const
{
    int from = 0;
    int to = 0;
    if (boundaryType != QAccessible::LineBoundary || !lineAt(offset, &from, &to))
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset,
                                                          endOffset);
    // The character before this line's start belongs to the line before: in "ab\ncd", offset 4 has
    // its line at 3, and asking at 2 gives "ab\n".
    if (from == 0 || !lineAt(from - 1, startOffset, endOffset)) {
        *startOffset = *endOffset = 0;
        return QString();
    }
    return text(*startOffset, *endOffset);
}

QString EventTextFieldAccessible::textAfterOffset(int offset,
                                                  QAccessible::TextBoundaryType boundaryType,
                                                  int *startOffset, int *endOffset) const
{
    int from = 0;
    int to = 0;
    if (boundaryType != QAccessible::LineBoundary || !lineAt(offset, &from, &to))
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset,
                                                         endOffset);
    // The end is exclusive, so it is also the next line's first offset. At the end of the text
    // there is no further line, and the answer is empty there.
    if (to >= characterCount() || !lineAt(to, startOffset, endOffset)) {
        *startOffset = *endOffset = characterCount();
        return QString();
    }
    return text(*startOffset, *endOffset);
}

// --- Places on screen ---

QRect EventTextFieldAccessible::characterRect(int offset) const
{
    const EventTextField *field = this->field();
    // Unlike in `lineAt`, the end itself is refused, as no character stands there.
    if (offset < 0 || offset >= field->textOffset(field->document()->characterCount() - 1))
        return {};
    // A separate cursor, so that measuring does not move the user's caret.
    QTextCursor at(field->document());
    at.setPosition(field->documentPosition(offset));
    const QRect caret = field->cursorRect(at);
    QString character = field->text(offset, offset + 1);
    // A character outside the basic plane takes two code units; half of the pair alone would give
    // the wrong width.
    if (!character.isEmpty() && character.front().isHighSurrogate())
        character = field->text(offset, offset + 2);
    const int width = QFontMetrics(field->font()).horizontalAdvance(character);
    return QRect(field->viewport()->mapToGlobal(caret.topLeft()), QSize(width, caret.height()));
}

int EventTextFieldAccessible::offsetAtPoint(const QPoint &point) const
{
    const EventTextField *field = this->field();
    // `cursorForPosition` expects coordinates of the viewport, not of the field. It would find a
    // nearest place for a point outside too, so such points are turned away first.
    const QPoint local = field->viewport()->mapFromGlobal(point);
    if (!field->viewport()->rect().contains(local))
        return -1;
    return int(field->textOffset(field->cursorForPosition(local).position()));
}

void EventTextFieldAccessible::scrollToSubstring(int, int)
{
    // As the toolkit's own plain text field: the caret the user moves is what the field keeps
    // in view.
}

QString EventTextFieldAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    // One style over the whole text.
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

// --- Editing ---

void EventTextFieldAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void EventTextFieldAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void EventTextFieldAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // Deleting and inserting come through here as well, with an empty text or an empty range, so
    // this one check covers all three.
    if (!field()->isReadOnly())
        field()->replaceText(startOffset, endOffset, text);
}
