/*
 * Turns pointer positions and keys into a QTextCursor kept in the `CorvaneHtml`. A press stores a
 * cursor with nothing selected, each move stores it again with its anchor kept, and the release
 * ends the drag. `textCursor` hands out a copy, so a change counts only once `setTextCursor` has
 * taken it back, and the view is then told to repaint.
 */
#include "widgets/general/chat/corvane_html_selection.h"

#include "widgets/general/chat/corvane_html.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>

CorvaneHtmlSelection::CorvaneHtmlSelection(CorvaneHtml *text, QWidget *view,
                                           std::function<QRect()> place)
    : m_text(text), m_view(view), m_place(std::move(place))
{}

QTextCursor CorvaneHtmlSelection::cursorAt(const QPointF &point) const
{
    // Asking for the document first puts waiting HTML into it; until then `positionAt` answers -1.
    // A -1 becomes 0, the start of the text.
    QTextCursor cursor(m_text->document());
    cursor.setPosition(std::max(0, m_text->positionAt(point - m_place().topLeft())));
    return cursor;
}

void CorvaneHtmlSelection::start(const QPointF &point)
{
    m_view->setFocus(Qt::MouseFocusReason);
    m_text->setTextCursor(cursorAt(point));
    m_selecting = true;
    m_view->update();
}

void CorvaneHtmlSelection::extendTo(const QPointF &point)
{
    const QRect text = m_place();
    // With the text at left 20 and 200 wide, a pointer at x 250 gives 230, held to 200, so a drag
    // past an edge still selects up to that edge.
    const QPointF inText(std::clamp(point.x() - text.left(), 0.0, double(text.width())),
                         std::clamp(point.y() - text.top(), 0.0, double(text.height())));
    QTextCursor cursor = m_text->textCursor();
    const int position = m_text->positionAt(inText);
    // The cursor is null when the text got new content or a new font during the drag; nothing is
    // then selected until the next press. An unchanged position costs no repaint.
    if (!cursor.isNull() && position >= 0 && position != cursor.position()) {
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        m_text->setTextCursor(cursor);
        m_view->update(text);
    }
}

void CorvaneHtmlSelection::finish()
{
    m_selecting = false;
    // As text views do, the selection also goes to the window system's selection.
    if (QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard && clipboard->supportsSelection() && m_text->textCursor().hasSelection())
        clipboard->setText(m_text->selectedText().replace(QChar::ParagraphSeparator, '\n'),
                           QClipboard::Selection);
}

void CorvaneHtmlSelection::selectWordAt(const QPointF &point)
{
    QTextCursor cursor = cursorAt(point);
    cursor.select(QTextCursor::WordUnderCursor);
    m_text->setTextCursor(cursor);
    m_view->update(m_place());
}

void CorvaneHtmlSelection::selectAll()
{
    QTextCursor cursor(m_text->document());
    cursor.select(QTextCursor::Document);
    m_text->setTextCursor(cursor);
    m_view->update(m_place());
}

void CorvaneHtmlSelection::copy() const
{
    if (!m_text->textCursor().hasSelection())
        return;
    // The selection as plain text with its line breaks.
    QString text = m_text->selectedText();
    // Qt's selected text has U+2029 between paragraphs and U+2028 for a line break inside one;
    // other programs expect plain newlines.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    QGuiApplication::clipboard()->setText(text);
}

bool CorvaneHtmlSelection::keyPress(QKeyEvent *event)
{
    // Copy is taken even with nothing selected, and the clipboard then keeps what it had. Other
    // keys return false with the event untouched, left to the caller.
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return true;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return true;
    }
    return false;
}

void CorvaneHtmlSelection::showMenu(const QPoint &globalPos, const QString &href)
{
    auto *menu = new QMenu(m_view);
    // `popup` returns at once, so the menu outlives this call and deletes itself when closed; for
    // the same reason the link action holds its own copy of `href`.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The selection lives as long as its view, the actions' context.
    QAction *copyAction = menu->addAction(tr("&Copy"), m_view, [this] { copy(); });
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(m_text->textCursor().hasSelection());
    if (!href.isEmpty()) {
        menu->addAction(tr("Copy &Link Location"), m_view,
                        [href] { QGuiApplication::clipboard()->setText(href); });
    }
    menu->addSeparator();
    QAction *all = menu->addAction(tr("Select All"), m_view, [this] { selectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    menu->popup(globalPos);
}
