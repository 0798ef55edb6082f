#pragma once

#include "framework/text_style.h"
#include "widgets/view/view_watcher.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTimer>

#include <limits>
#include <optional>

// The text field of an event page's open section or of a memo: plain text in a `TextStyle`
// over the theme's body text (following the text scale), without a border. It wraps, and is
// either as tall as its text while that fits the view of the page that scrolls it, or fills the
// place it is given (`Sizing`); a longer text scrolls in the field itself, which lays out and
// paints only the lines in view, however long the text. A one-line field completes on Enter
// (`completed`) and takes no line break; a multi-line field starts a new line on Enter. An
// editable field takes the focus when first shown, with the caret at the end of the text, and
// shows its first line. The caret takes the text's colour.
//
// The document is what the field shows: a paragraph longer than
// `EventTextPieces::longParagraphChars` is held there as pieces, one line of the document each
// (marked as continuing the line before), so that no more than the pieces in view are laid
// out, also for one word of a million characters. The field's `text()` is the text as it was
// put in and typed, the pieces joined, character for character; a copy or a drag takes the
// text so too. Keys that would take out a piece's invisible end take the character beside it.
//
// Assistive technology reads and edits the field at the offsets of `text()`
// (`EventTextFieldAccessible`): it is told the paragraph whole, and what it puts in goes in as a
// paste does.
class EventTextField : public QPlainTextEdit
{
    Q_OBJECT
public:
    enum class Sizing {
        // As tall as its text, but no taller than the view of the page that scrolls it, less
        // `roomAroundLines` (a section of the meeting page, which then shows whole with its
        // title): a text of a few lines scrolls with the page, a longer one in the field. Only
        // the lines up to that height are measured. First shown, it comes into the page's view
        // with that room, and the caret the user moves stays in that view. Outside a scrolling
        // view, as tall as its text.
        asTallAsText,
        // As tall as its place, scrolling the text itself (a memo).
        fillsPlace,
    };
    // A long text goes in a slice of lines per turn of the event loop (`isFilling`), so that
    // its page shows at once: its first lines are there for the first frame, anything the user
    // does to the field first puts the rest in, and a change made to the document any other
    // way (assistive technology, a drop, a program) keeps its place in the whole text, the rest
    // going in at once after it. A caret the user puts at the end of the lines in so far stays
    // there. A slice is a few milliseconds of the text document's work, well within a frame.
    static constexpr int fillSliceLines = 500;
    // At most so many characters a slice, however long its lines.
    static constexpr qsizetype fillSliceChars = 16 * 1024;
    // The lines of the page's view an `asTallAsText` field leaves to what is around it: the
    // title and edges of its section, at any text scale.
    static constexpr int roomAroundLines = 3;

    EventTextField(const QString &text, bool multiLine, TextStyle style,
                   Sizing sizing = Sizing::asTallAsText, QWidget *parent = nullptr);

    // The whole text, also the part a filling field has still to put in.
    QString text() const;
    // The length of `text()`, and its part from `from` to `to`.
    qsizetype textLength() const;
    QString text(qsizetype from, qsizetype to) const;
    // A place of `text()` in the document, and back: each piece after a paragraph's first
    // starts one place further on in the document than in the text (after the invisible end of
    // the piece before it), so an offset where two pieces meet is the later piece's start.
    // Offsets past the lines in so far give the document's end.
    int documentPosition(qsizetype offset) const;
    qsizetype textOffset(int position) const;
    // Replaces the text from `from` to `to` (offsets of `text()`) with `text` as a paste puts it
    // in: a long paragraph cut into pieces before anything of it is laid out, one step to undo.
    // What a filling field has still to put in goes in first. The caret is not moved there; a
    // caret at `to` moves on to the end of what went in.
    void replaceText(qsizetype from, qsizetype to, const QString &text);
    // Selects from `anchor` to `position` (offsets of `text()`); the caret at `position`.
    void setTextSelection(qsizetype anchor, qsizetype position);
    // Replaces the text; the caret goes to its end.
    void setText(const QString &text);
    bool isMultiLine() const { return m_multiLine; }
    Sizing sizing() const { return m_sizing; }
    bool isFilling() const { return m_restAt < m_rest.size(); }
    // A line of the document that continues the paragraph of the line before: a piece of a
    // long paragraph after its first.
    static bool continuesParagraph(const QTextBlock &block);
    void setHint(const QString &hint);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Enter in a one-line field.
    void completed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    // The viewport of the scroll area whose page holds the field (the height an `asTallAsText`
    // field keeps to); null outside one.
    QWidget *place() const;
    // Follows the resizes and the scrolling of the place it is in now.
    void watchPlace();
    // What the page that scrolls the field keeps in its view: the field when first shown, the
    // caret once the user moves it, until the user scrolls the page.
    enum class InView { nothing, field, caret };
    // Scrolls the page so that what it keeps in view shows (the caret only when it is in the
    // field's own view); `keepInView` does so on the next turn, while the field has the focus,
    // first taking `what` to keep.
    void showInPlace();
    void keepInView(std::optional<InView> what = std::nullopt);
    struct Measure
    {
        // The height of the text's lines as laid out, with the margins; of an `asTallAsText`
        // field at most its place's height, measuring no line below it.
        int height;
        // The text is taller than an `asTallAsText` field may be: it scrolls in the field.
        bool cut;
    };
    Measure measure() const;
    // Shows the bar while the text scrolls in the field, and the first line while it does not.
    void followText();
    int lineHeight() const;
    // One line of text without margins, or the hint's when it is taller.
    double oneLine() const;
    int withMargins(double textHeight) const;
    // Puts the next slice of the rest in; all of it with `all`.
    void fill(bool all = false);

    // How a line of the text starts: at the text's start, after a line feed, or where a piece
    // of a long paragraph begins (its paragraph goes on from the line before).
    enum class LineStart { textStart, lineFeed, piece };
    struct SliceEnd
    {
        qsizetype end;
        // How the line after the slice starts.
        LineStart next;
    };
    // Where the slice of the rest that starts at `m_restAt` ends: after `fillSliceLines` lines
    // of the document or `fillSliceChars` characters, or at the text's end (`all`).
    SliceEnd restSliceEnd(bool all) const;
    // Puts `text` from `from` to `to` (the ends of lines) in at `at`, its first line starting as
    // `start` says, each long paragraph as its pieces. The lines made are the field's own.
    static void putIn(QTextCursor &at, QStringView text, qsizetype from, qsizetype to,
                      LineStart start);
    // The characters from `from` to `to` of the document as text: the pieces joined.
    QString textBetween(int from, int to) const;
    // Puts `text` in at `at` as a paste does, over what `at` selects; `at` ends after it.
    void putInAsPasted(QTextCursor &at, QString text);
    // Where the pieces after a paragraph's first start, in the document and in `text()`, in
    // order; worked out when first asked after a change.
    struct PieceStarts
    {
        QList<int> positions;
        QList<qsizetype> offsets;
    };
    const PieceStarts &pieceStarts() const;
    // After a change the field did not make itself, in the document from `from` to `to`: lines
    // that a line break typed, pasted or inserted in a piece copied the piece's mark from are
    // lines of their own (`clearCopied`), a line grown past a long paragraph's length is cut
    // into pieces and a piece short enough joins the line before (`tidy`). Those changes go
    // with the user's change for undoing. Every line there is the field's own afterwards.
    void tidyPieces(int from, int to, bool tidy);
    // Moves the caret over the invisible end of a piece before a key would take it out.
    void stepOverPieceEnd(QKeyEvent *event);
    static QTextBlockFormat pieceFormat();
    // Marks the line `line` is on as continuing the paragraph before, or not.
    static void setContinues(QTextCursor &line, bool continues);
    // A selection taken out from where a line of the document starts leaves the joined line
    // with the format of the last line it reached (the toolkit keeps a list item's so): the
    // first line's mark is noted before and put back on the joined line (`tidyPieces`), else
    // the line feed before a paragraph would vanish when a piece's mark came over it, or one
    // would appear inside a paragraph.
    struct RemovalStart
    {
        int position;
        bool continues;
    };
    std::optional<RemovalStart> removalStart(const QTextCursor &selection) const;
    // Forgets the rest still to put in, and lets the user undo again.
    void endFilling();
    // The caret at the end of the text, where it moves on as the rest goes in.
    void caretToTextEnd();

    bool m_multiLine;
    Sizing m_sizing;
    bool m_focusedOnce = false;
    bool m_caretToEnd = false;
    // The caret stands for the end of the whole text (put there by the field), not for a place
    // the user chose.
    bool m_caretAtTextEnd = false;
    // The document's characters as its last change left them (told before and after a change).
    int m_characters = 0;
    // While the field itself puts text in.
    bool m_inserting = false;
    // The document changed otherwise while filling: somewhere inside (the rest goes in at once
    // after it), or cleared (the rest goes too).
    bool m_changedWhileFilling = false;
    bool m_replacedWhileFilling = false;
    bool m_followQueued = false;
    InView m_inView = InView::nothing;
    bool m_inViewQueued = false;
    TextStyle m_style;
    // The text a filling field has still to put in: `m_rest` from `m_restAt` on, each slice
    // starting with the line feed that ends the lines before it or where a piece of a long
    // paragraph begins (`m_restStart`).
    QString m_rest;
    qsizetype m_restAt = 0;
    LineStart m_restStart = LineStart::textStart;
    // The part of the document that changes not made by the field touched, until they are
    // tidied (`tidyPieces`); -1 for none.
    int m_changedFrom = -1;
    int m_changedTo = -1;
    // The change under way is a new edit of the user's (or assistive technology's, or a
    // program's), not an undo or redo, which puts the lines back as they were.
    bool m_newEdit = false;
    mutable std::optional<PieceStarts> m_pieceStarts;
    // The start of the selection that the key or input being handled takes out.
    std::optional<RemovalStart> m_removalStart;
    // Tells assistive technology what a change did to `text()`, at its offsets: the text it was
    // last told (`m_toldText`) against the text now, one event for what lies between their
    // common start and end. The toolkit's own events would tell offsets of the document (a
    // letter typed 7,010 characters into a long word was told at 7,013) and the pieces' ends
    // as line breaks; its text control is no longer told of the document's changes.
    void tellAccessibleChange();
    bool m_tellsChanges = false;
    std::optional<QString> m_toldText;
    // What changed in the document since it was last told: from the position `m_untoldFrom`
    // (-1: nothing) to `m_untoldTail` characters before the document's end; the whole text
    // with `m_untoldWhole`, or when it was told while lines were still going in.
    int m_untoldFrom = -1;
    int m_untoldTail = std::numeric_limits<int>::max();
    bool m_untoldWhole = true;
    bool m_toldWhileFilling = false;
    QTimer m_fillTimer;
    QPointer<QWidget> m_place;
    QList<QMetaObject::Connection> m_pageConnections;
    ViewWatcher m_watcher;
};
