#pragma once

#include <QCoreApplication>
#include <QPointF>
#include <QRect>
#include <QTextCursor>

#include <functional>

class CorvaneHtml;
class QKeyEvent;
class QWidget;

// Selecting the text of a `CorvaneHtml` that a view paints itself, as in any text view: the
// pointer selects from a press (or from a drag that starts on a link), a double click selects
// the word under it, Ctrl+C copies the selection (as plain text with its line breaks) and Ctrl+A
// selects it all; the text's context menu offers the same, and over a link its address. What
// the pointer selects also goes to the window system's selection where there is one.
//
// The selection itself is the text's cursor (`CorvaneHtml::textCursor`), which the text paints;
// this keeps whether the pointer is selecting now. Points are in the view's coordinates; `place`
// tells where the text lies in the view now, and that part of the view is painted anew when the
// selection changes.
class CorvaneHtmlSelection
{
    Q_DECLARE_TR_FUNCTIONS(CorvaneHtmlSelection)
public:
    CorvaneHtmlSelection(CorvaneHtml *text, QWidget *view, std::function<QRect()> place);

    // The pointer pressed at `point` (or a drag from a link started there): the selection
    // starts there, and the view takes the keyboard.
    void start(const QPointF &point);
    // Whether the pointer selects now (from a start until `finish`).
    bool isSelecting() const { return m_selecting; }
    // The pointer moved with its button held: the selection runs to the text position nearest
    // to `point`, kept inside the text.
    void extendTo(const QPointF &point);
    // The button was let go.
    void finish();
    // Selects the word under `point`.
    void selectWordAt(const QPointF &point);
    void selectAll();
    // Puts the selection on the clipboard; nothing without one.
    void copy() const;
    // Ctrl+C and Ctrl+A: true (and accepted) when it took the key.
    bool keyPress(QKeyEvent *event);
    // The text's own menu at `globalPos` (copy, select all; with `href`, copying the link).
    void showMenu(const QPoint &globalPos, const QString &href);

private:
    // A cursor at the text position nearest to `point`.
    QTextCursor cursorAt(const QPointF &point) const;

    CorvaneHtml *m_text;
    QWidget *m_view;
    std::function<QRect()> m_place;
    bool m_selecting = false;
};
