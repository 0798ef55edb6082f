#pragma once

#include "framework/text_style.h"
#include "widgets/view/view_watcher.h"

#include <QPlainTextEdit>
#include <QTimer>

// The text field of an event page's open section or of a memo: plain text in a `TextStyle`
// over the theme's body text (following the text scale), without a border. It wraps, and is
// either as tall as its text (the page scrolls) or fills the place it is given and scrolls its
// text itself (`Sizing`). A one-line field completes on Enter (`completed`) and takes no line
// break; a multi-line field starts a new line on Enter. An editable field takes the focus when
// first shown, with the caret at the end of the text. The caret takes the text's colour.
class EventTextField : public QPlainTextEdit
{
    Q_OBJECT
public:
    enum class Sizing {
        // As tall as its text: to know that height every line is laid out, so it is for a
        // text of a few lines (a section of a page that scrolls as a whole).
        asTallAsText,
        // As tall as its place, scrolling the text itself: only the lines in view are laid
        // out and painted, however long the text (a memo). It opens on the first line. A long
        // text goes in a slice of lines per turn of the event loop (`isFilling`), so that the
        // page shows at once: its first lines are there for the first frame, anything the user
        // does to the field first puts the rest in, and a change made to the document any
        // other way (assistive technology, a program) keeps its place in the whole text.
        fillsPlace,
    };
    // The lines a filling field puts in per turn: a few milliseconds of the text document's
    // work, well within a frame.
    static constexpr int fillSliceLines = 500;

    EventTextField(const QString &text, bool multiLine, TextStyle style,
                   Sizing sizing = Sizing::asTallAsText, QWidget *parent = nullptr);

    // The whole text, also the part a filling field has still to put in.
    QString text() const;
    // Replaces the text; the caret goes to its end.
    void setText(const QString &text);
    bool isMultiLine() const { return m_multiLine; }
    Sizing sizing() const { return m_sizing; }
    bool isFilling() const { return m_restAt < m_rest.size(); }
    void setHint(const QString &hint);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Enter in a one-line field.
    void completed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void refresh();
    // The height of all the text's lines as laid out, and of one line, with the margins.
    int wantedHeight() const;
    int lineHeight() const;
    // One line of text without margins, or the hint's when it is taller.
    double oneLine() const;
    int withMargins(double textHeight) const;
    // Puts the next slice of the rest in; all of it with `all`.
    void fill(bool all = false);
    // Forgets the rest still to put in, and lets the user undo again.
    void endFilling();

    bool m_multiLine;
    Sizing m_sizing;
    bool m_focusedOnce = false;
    bool m_caretToEnd = false;
    // While the field itself puts text in.
    bool m_inserting = false;
    // The document changed otherwise while filling: somewhere inside (the rest goes on going
    // in after it), or all of it taken away (the rest goes too).
    bool m_changedWhileFilling = false;
    bool m_replacedWhileFilling = false;
    TextStyle m_style;
    // The text a filling field has still to put in: `m_rest` from `m_restAt` on, each slice
    // starting with the line feed that ends the lines before it.
    QString m_rest;
    qsizetype m_restAt = 0;
    QTimer m_fillTimer;
    ViewWatcher m_watcher;
};
