// The field's text in its document: a long paragraph as pieces, one line of the document each,
// joined again wherever the text is read, copied or dragged.

#include "widgets/events/event_text_field.h"
#include "widgets/events/event_text_pieces.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace {

// The mark of a document line that continues the paragraph of the line before.
constexpr int continuesMark = QTextFormat::UserProperty + 0x6574;

// The lines the field has seen hold this state; a line a change made holds -1. A line break
// typed in a piece makes a line with the piece's mark (a new line takes the format of the one
// it was split from), which tells it from a piece: a piece the field made, or one an undo put
// back, keeps its mark. Two lines joined keep the first's mark and the second's state.
constexpr int seenState = 0;

// Where the line of `text` that starts at `from` ends: at its paragraph's line feed (or the
// text's end), or where its piece ends.
qsizetype lineEnd(QStringView text, qsizetype from)
{
    qsizetype paragraphEnd = text.indexOf(u'\n', from);
    if (paragraphEnd < 0)
        paragraphEnd = text.size();
    return EventTextPieces::pieceEnd(text, from, paragraphEnd);
}

// Whether `block` carries the mark, also the document's first line, which may take it over from
// a piece when the lines before are deleted, and gives it on to the lines split from it.
bool hasMark(const QTextBlock &block)
{
    return block.blockFormat().boolProperty(continuesMark);
}

// Marks the lines from `from` to `to` (including both) as seen.
void seeLines(QTextBlock from, const QTextBlock &to)
{
    for (; from.isValid(); from = from.next()) {
        if (from.userState() < 0)
            from.setUserState(seenState);
        if (from == to)
            break;
    }
}

} // namespace

bool EventTextField::continuesParagraph(const QTextBlock &block)
{
    return block.isValid() && block.previous().isValid() &&
           block.blockFormat().boolProperty(continuesMark);
}

void EventTextField::setContinues(QTextCursor &line, bool continues)
{
    QTextBlockFormat format = line.blockFormat();
    if (continues)
        format.setProperty(continuesMark, true);
    else
        format.clearProperty(continuesMark);
    line.setBlockFormat(format);
}

std::optional<EventTextField::RemovalStart>
EventTextField::removalStart(const QTextCursor &selection) const
{
    if (!selection.hasSelection())
        return std::nullopt;
    const int start = selection.selectionStart();
    const QTextBlock block = document()->findBlock(start);
    if (!block.isValid() || block.position() != start)
        return std::nullopt;
    return RemovalStart{start, continuesParagraph(block)};
}

QTextBlockFormat EventTextField::pieceFormat()
{
    QTextBlockFormat format;
    format.setProperty(continuesMark, true);
    return format;
}

EventTextField::SliceEnd EventTextField::restSliceEnd(bool all) const
{
    const QStringView text(m_rest);
    if (all)
        return {text.size(), LineStart::textStart};
    qsizetype at = m_restAt;
    LineStart start = m_restStart;
    for (int line = 0; line < fillSliceLines && at < text.size() && at - m_restAt < fillSliceChars;
         ++line) {
        const qsizetype from = start == LineStart::lineFeed ? at + 1 : at;
        at = lineEnd(text, from);
        start = at < text.size() && text.at(at) != u'\n' ? LineStart::piece : LineStart::lineFeed;
    }
    return {at, start};
}

void EventTextField::putIn(QTextCursor &at, QStringView text, qsizetype from, qsizetype to,
                           LineStart start)
{
    const QTextBlock first = at.block();
    // One change of the document: its layout and the view around it follow once, not at each
    // line (the view lays out the last screen of lines again at each).
    at.beginEditBlock();
    qsizetype pos = from;
    while (pos < to) {
        if (start == LineStart::lineFeed) {
            at.insertBlock(QTextBlockFormat());
            ++pos;
        } else if (start == LineStart::piece) {
            at.insertBlock(pieceFormat());
        }
        // Whole lines go in together; each line feed among them makes a line like the one it
        // splits, so a run that starts in a piece ends with that piece's line.
        const bool inPiece = hasMark(at.block());
        qsizetype lineFrom = pos;
        qsizetype runEnd = to;
        start = LineStart::textStart;
        for (;;) {
            const qsizetype end = lineEnd(text, lineFrom);
            if (end >= to)
                break;
            if (text.at(end) != u'\n') {
                runEnd = end;
                start = LineStart::piece;
                break;
            }
            if (inPiece) {
                runEnd = end;
                start = LineStart::lineFeed;
                break;
            }
            lineFrom = end + 1;
        }
        at.insertText(text.mid(pos, runEnd - pos).toString());
        pos = runEnd;
    }
    at.endEditBlock();
    seeLines(first, at.block());
}

QString EventTextField::textBetween(int from, int to) const
{
    QString text;
    text.reserve(std::max(0, to - from));
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const int position = block.position();
        // The line break before this line lies within the range: a line feed, unless the line
        // is a piece of the paragraph before.
        if (position > from && !continuesParagraph(block))
            text += u'\n';
        const int start = std::max(from, position);
        const int end = std::min(to, position + block.length() - 1);
        if (end > start)
            text += QStringView(block.text()).mid(start - position, end - start);
    }
    return text;
}

const EventTextField::PieceStarts &EventTextField::pieceStarts() const
{
    if (!m_pieceStarts) {
        PieceStarts starts;
        for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
            if (!continuesParagraph(block))
                continue;
            // The ends of the pieces before it (this one's included) are no characters of the
            // text.
            starts.positions.append(block.position());
            starts.offsets.append(block.position() - starts.positions.size());
        }
        m_pieceStarts = std::move(starts);
    }
    return *m_pieceStarts;
}

qsizetype EventTextField::textOffset(int position) const
{
    const QList<int> &starts = pieceStarts().positions;
    position = std::clamp(position, 0, document()->characterCount() - 1);
    // The ends of the pieces that start at or before it lie before it.
    const auto before = std::upper_bound(starts.cbegin(), starts.cend(), position);
    return position - (before - starts.cbegin());
}

int EventTextField::documentPosition(qsizetype offset) const
{
    const QList<qsizetype> &starts = pieceStarts().offsets;
    offset = std::max<qsizetype>(offset, 0);
    const auto before = std::upper_bound(starts.cbegin(), starts.cend(), offset);
    return int(
        std::min<qsizetype>(offset + (before - starts.cbegin()), document()->characterCount() - 1));
}

qsizetype EventTextField::textLength() const
{
    qsizetype length = textOffset(document()->characterCount() - 1);
    if (isFilling())
        length += m_rest.size() - m_restAt;
    return length;
}

QString EventTextField::text(qsizetype from, qsizetype to) const
{
    const qsizetype inDocument = textOffset(document()->characterCount() - 1);
    from = std::clamp<qsizetype>(from, 0, textLength());
    to = std::clamp<qsizetype>(to, from, textLength());
    QString part;
    if (from < inDocument)
        part = textBetween(documentPosition(from), documentPosition(std::min(to, inDocument)));
    if (to > inDocument) {
        // The rest still to come starts right after the lines in so far.
        const qsizetype restFrom = std::max(from, inDocument) - inDocument;
        part.append(QStringView(m_rest).mid(m_restAt + restFrom, to - std::max(from, inDocument)));
    }
    return part;
}

QMimeData *EventTextField::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    auto *data = new QMimeData;
    data->setText(textBetween(selection.selectionStart(), selection.selectionEnd()));
    return data;
}

void EventTextField::tidyPieces(int from, int to, bool tidy)
{
    QTextDocument *doc = document();
    const int last = doc->characterCount() - 1;
    from = std::clamp(from, 0, last);
    to = std::clamp(to, from, last);
    QTextBlock first = doc->findBlock(from);
    const QTextBlock end = doc->findBlock(to);
    if (!first.isValid() || !end.isValid())
        return;
    QTextCursor edit(doc);
    bool editing = false;
    const auto beginEdit = [&] {
        if (editing)
            return;
        editing = true;
        m_inserting = true;
        // With the user's change: one undo takes both back.
        if (doc->isUndoRedoEnabled() && doc->availableUndoSteps() > 0)
            edit.joinPreviousEditBlock();
        else
            edit.beginEditBlock();
    };
    if (const std::optional<RemovalStart> removed = std::exchange(m_removalStart, std::nullopt);
        removed && tidy) {
        QTextCursor line(doc);
        line.setPosition(std::min(removed->position, last));
        if (line.atBlockStart() && line.position() == removed->position &&
            hasMark(line.block()) != removed->continues) {
            beginEdit();
            setContinues(line, removed->continues);
        }
    }
    // The lines of the change and the one after it (a piece that may join a shortened line).
    QList<int> lines;
    const QTextBlock after = end.next();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (block.userState() < 0) {
            if (tidy && hasMark(block)) {
                // A line break made it: a line of its own.
                beginEdit();
                QTextCursor line(block);
                setContinues(line, false);
            }
            block.setUserState(seenState);
        }
        lines << block.position();
        if (block == end)
            break;
    }
    if (after.isValid())
        lines << after.position();
    if (tidy && hasMark(doc->firstBlock())) {
        // The first line has no line before to continue.
        beginEdit();
        QTextCursor line(doc->firstBlock());
        setContinues(line, false);
    }
    if (tidy) {
        // From the last, so that the lines before keep their places.
        for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
            const QTextBlock block = doc->findBlock(*line);
            if (!block.isValid() || block.position() != *line)
                continue;
            const QString text = block.text();
            if (text.size() > EventTextPieces::longParagraphChars) {
                QList<qsizetype> cuts;
                for (qsizetype at = EventTextPieces::pieceEnd(text, 0, text.size());
                     at < text.size(); at = EventTextPieces::pieceEnd(text, at, text.size()))
                    cuts << at;
                beginEdit();
                for (auto cut = cuts.crbegin(); cut != cuts.crend(); ++cut) {
                    edit.setPosition(*line + int(*cut));
                    edit.insertBlock(pieceFormat());
                    edit.block().setUserState(seenState);
                }
            } else if (continuesParagraph(block) &&
                       block.previous().length() - 1 + text.size() <= EventTextPieces::pieceChars) {
                // Short enough to be one line with the piece before.
                beginEdit();
                edit.setPosition(*line);
                edit.deletePreviousChar();
            }
        }
    }
    if (editing) {
        edit.endEditBlock();
        m_inserting = false;
    }
}

void EventTextField::stepOverPieceEnd(QKeyEvent *event)
{
    // A piece's end is no character of the text: Backspace at a piece's start and Delete at
    // the end of the line before one take the character beyond it.
    const QTextCursor caret = textCursor();
    if (caret.hasSelection() || (event->modifiers() & ~Qt::ShiftModifier))
        return;
    if (event->key() == Qt::Key_Backspace && caret.atBlockStart() &&
        continuesParagraph(caret.block()))
        moveCursor(QTextCursor::PreviousCharacter);
    else if (event->key() == Qt::Key_Delete && caret.atBlockEnd() &&
             continuesParagraph(caret.block().next()))
        moveCursor(QTextCursor::NextCharacter);
}
