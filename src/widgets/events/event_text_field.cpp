#include "widgets/events/event_text_field.h"

#include "widgets/corvane_theme.h"
#include "widgets/view/input_hint.h"
#include "widgets/view/media_query.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

EventTextField::EventTextField(const QString &text, bool multiLine, TextStyle style,
                               QWidget *parent)
    : QPlainTextEdit(parent), m_multiLine(multiLine), m_style(std::move(style)),
      m_watcher(this, [this] { refresh(); })
{
    setPlainText(text);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(2);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    moveCursor(QTextCursor::End);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
}

void EventTextField::setHint(const QString &hint)
{
    // At the theme's hint size, as every input's hint.
    InputHint::install(this, hint);
    updateGeometry();
}

void EventTextField::refresh()
{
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

int EventTextField::wantedHeight() const
{
    // The laid-out height of every block: at a text scale the lines are a fraction of a pixel
    // taller than the font's rounded line spacing, and a field short by that fraction scrolls
    // its first line away.
    double height = 0;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        height += blockBoundingRect(block).height();
    height = std::max(height, QFontMetricsF(font()).lineSpacing());
    // Room for the hint, which is drawn larger than the text: it shows whole while the field
    // is empty, and the field keeps its height when the first letter replaces it.
    if (const InputHint *hint = InputHint::of(this))
        height = std::max(height, hint->lineHeight());
    const QMargins margins = contentsMargins();
    return int(std::ceil(height + 2 * document()->documentMargin())) + margins.top() +
           margins.bottom();
}

QSize EventTextField::sizeHint() const
{
    return QSize(QPlainTextEdit::sizeHint().width(), wantedHeight());
}

QSize EventTextField::minimumSizeHint() const
{
    return QSize(40, wantedHeight());
}

void EventTextField::keyPressEvent(QKeyEvent *event)
{
    if (!m_multiLine && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        Q_EMIT completed();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void EventTextField::insertFromMimeData(const QMimeData *source)
{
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
    QPlainTextEdit::showEvent(event);
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        setFocus(Qt::OtherFocusReason);
    }
}

void EventTextField::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    // Enter scrolls the view to keep the caret in sight before the layout gives the field the
    // height of its new line; grown to its text, the field shows it all from the first line
    // (else the first lines stay scrolled out of a field tall enough for them).
    if (height() >= wantedHeight())
        verticalScrollBar()->setValue(0);
    updateGeometry();
}
