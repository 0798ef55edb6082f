/*
 * Sets up a `QTextEdit` on the controller's document and keeps its height in step with the text. A
 * change in the document's size, the bounds or the theme leads to `follow`, which fixes the new
 * height and signals it; in the mode that fills its space, `follow` does nothing and the layout
 * decides. Pasting and tooltips are handled apart from this, on the same document.
 */
#include "widgets/general/chat/chat_input.h"

#include "widgets/controllers/chat_input_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/uploads/file_embed_builder.h"
#include "widgets/view/media_query.h"
#include "widgets/view/rich_text_document.h"
#include "widgets/view/rich_text_embeds.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHelpEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

#include <cmath>

ChatInput::ChatInput(ChatInputController *controller, double minHeight, double maxHeight,
                     QWidget *parent)
    : QTextEdit(parent), m_controller(controller),
      m_fileBuilder(new FileEmbedBuilder(viewport(), this)), m_minHeight(minHeight),
      m_maxHeight(maxHeight), m_watcher(this, [this] { applyTheme(); })
{
    setFrameShape(QFrame::NoFrame);
    setAccessibleName(QStringLiteral("Message"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setAcceptRichText(false);
    setTabChangesFocus(true);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (controller) {
        // The document has to be swapped before the steps below, which set the margin, add the
        // builder and connect to the layout of whichever document is current. Without a controller
        // they work on the editor's own.
        setDocument(controller->document());
        controller->setEditor(this);
    }
    // With no margin, the document's height is that of its content alone, which is what
    // `wantedHeight` measures.
    document()->setDocumentMargin(0);
    RichTextEmbeds::of(document())->addBuilder(m_fileBuilder);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &ChatInput::follow);
    applyTheme();
}

ChatInput::~ChatInput()
{
    // The controller may be gone already, or may have been given to a newer editor, whose
    // registration must stay.
    if (m_controller && m_controller->editor() == this)
        m_controller->setEditor(nullptr);
}

void ChatInput::setHeights(double minHeight, double maxHeight)
{
    if (minHeight == m_minHeight && maxHeight == m_maxHeight)
        return;
    m_minHeight = minHeight;
    m_maxHeight = maxHeight;
    follow();
}

int ChatInput::wantedHeight() const
{
    const double content = document()->size().height();
    // The upper bound is raised to the lower one if need be, since `std::clamp` is undefined when
    // they are reversed. With bounds of 40 and 200, a content of 61.2 gives 62, one of 10 gives 40
    // and one of 500 gives 200. Rounding up keeps the last line from being cut.
    return int(std::ceil(std::clamp(content, m_minHeight, std::max(m_minHeight, m_maxHeight))));
}

QSize ChatInput::sizeHint() const
{
    if (m_fillsSpace)
        return QTextEdit::sizeHint();
    return QSize(QTextEdit::sizeHint().width(), wantedHeight());
}

QSize ChatInput::minimumSizeHint() const
{
    return QSize(0, m_fillsSpace ? int(std::ceil(m_minHeight)) : wantedHeight());
}

void ChatInput::setFillsSpace(bool fills)
{
    if (fills == m_fillsSpace)
        return;
    m_fillsSpace = fills;
    // Forgetting the last height makes the next `follow` apply one even if the text hasn't
    // changed; otherwise the limits lifted below would stay open after switching back.
    m_lastWanted = -1;
    if (fills) {
        // `setFixedHeight` had set both limits, so both must be lifted before the layout can
        // stretch the editor.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        follow();
    }
    updateGeometry();
}

void ChatInput::follow()
{
    if (m_fillsSpace)
        return;
    const int wanted = wantedHeight();
    if (wanted != m_lastWanted) {
        // Stored before the resize, because a new height can lay the text out again and call this
        // method once more; that call then finds nothing to do.
        m_lastWanted = wanted;
        setFixedHeight(wanted);
        updateGeometry();
        Q_EMIT wantedHeightChanged(wanted);
    }
}

void ChatInput::applyTheme()
{
    const ThemeData &theme = CorvaneTheme::of(this);
    const TextStyle body = theme.textTheme.bodyMedium();
    const QFont font = body.font(MediaQuery::of(this).textScaleFactor());
    // Setting the font lays the whole document out again, so an unchanged one is left alone.
    if (document()->defaultFont() != font)
        document()->setDefaultFont(font);
    // The text takes the theme palette's text colour, which the windows carry.
    follow();
}

bool ChatInput::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void ChatInput::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    // Pasted text is text: no markup, and no object characters that would stand for nothing.
    QString text = source->text();
    text.remove(QChar::ObjectReplacementCharacter);
    QTextCursor cursor = textCursor();
    // The empty format keeps pasted text from taking on the format at the cursor, and a selection
    // is replaced by the insertion.
    cursor.insertText(text, QTextCharFormat());
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool ChatInput::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // The event's position counts from the viewport, the hit test's from the top of the
        // document, so the scrolled distance is added.
        const QPointF at =
            help->pos() + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
        const int hit = document()->documentLayout()->hitTest(at, Qt::FuzzyHit);
        QString tip;
        // A hit is a place between characters, and a block is one character. For a block at
        // position 5, its left half gives 5 and its right half 6, so the place before the hit is
        // tried as well.
        for (const int position : {hit, hit - 1}) {
            const QString json = RichTextDocument::customAt(*document(), position);
            QWidget *view = json.isNull() ? nullptr : RichTextEmbeds::of(document())->viewOf(json);
            if (!view)
                continue;
            // Only over the block itself: from the place before it to the place after it.
            QTextCursor place(document());
            place.setPosition(position);
            const QRect before = cursorRect(place);
            place.setPosition(position + 1);
            const QRect after = cursorRect(place);
            const QRect block(QPoint(before.left(), std::min(before.top(), after.top())),
                              QPoint(after.left(), std::max(before.bottom(), after.bottom())));
            // The fuzzy hit finds the nearest place even from blank room, so the pointer is
            // checked against the block's box. `cursorRect` counts from the viewport, hence the
            // unscrolled position here.
            if (block.contains(help->pos())) {
                tip = view->toolTip();
                break;
            }
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QTextEdit::viewportEvent(event);
}

void ChatInput::showEvent(QShowEvent *event)
{
    QTextEdit::showEvent(event);
    // `focusWidget` also names a child that would get the focus once its window is active, so a
    // choice made before the window came up is respected.
    if (QWidget *top = window(); m_takesFocusWhenShown && top && !top->focusWidget())
        setFocus(Qt::OtherFocusReason);
}
