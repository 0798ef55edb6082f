/*
 * Lays a child widget over an input and paints the hint there while the input is empty. The public
 * `install` overloads choose the host (the line edit itself, or a text edit's viewport) and share
 * a private one, which updates, replaces or removes the hint that `of` finds. Changes of text,
 * size, palette, font and text scale lead to `follow`, which sets the geometry, the visibility and
 * a line edit's least height; `paintEvent` then measures and draws afresh.
 */
#include "widgets/view/input_hint.h"

#include "framework/theme_data.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_watcher.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <cmath>

namespace {

const char *const inputHintName = "inputHint";

} // namespace

void InputHint::install(QLineEdit *input, const QString &text, std::optional<double> fontSize)
{
    // A line edit is its own host; `follow` and `paintEvent` tell it from a text edit by `m_host
    // == m_input`.
    install(input, input, text, fontSize);
}

void InputHint::install(QPlainTextEdit *input, const QString &text, std::optional<double> fontSize)
{
    // A null input has no viewport to ask for; the null host makes the shared `install` return at
    // once.
    install(input, input ? input->viewport() : nullptr, text, fontSize);
}

void InputHint::install(QTextEdit *input, const QString &text, std::optional<double> fontSize)
{
    install(input, input ? input->viewport() : nullptr, text, fontSize);
}

void InputHint::install(QWidget *input, QWidget *host, const QString &text,
                        std::optional<double> fontSize)
{
    if (!input || !host)
        return;
    // With the same text the widget is kept, and its italics with it; only the size is taken anew.
    if (InputHint *hint = of(input); hint && hint->m_text == text && !text.isEmpty()) {
        hint->m_fontSize = fontSize;
        hint->follow();
        return;
    }
    // Another text gets a new hint, which starts upright; an empty one leaves the input without
    // any. Deleting null does nothing.
    delete of(input);
    // Qt's own placeholder would show beside ours.
    if (auto *line = qobject_cast<QLineEdit *>(input))
        line->setPlaceholderText(QString());
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(input))
        plain->setPlaceholderText(QString());
    else if (auto *rich = qobject_cast<QTextEdit *>(input))
        rich->setPlaceholderText(QString());
    if (!text.isEmpty())
        new InputHint(input, host, text, fontSize);
}

// Must give the same widget the public `install` overloads pass as host, or `of` would search the
// wrong children and a second hint would be laid over the first.
QWidget *InputHint::hostOf(const QWidget *input)
{
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(input))
        return area->viewport();
    return const_cast<QWidget *>(input);
}

InputHint *InputHint::of(const QWidget *input)
{
    const QWidget *host = input ? hostOf(input) : nullptr;
    return host ? host->findChild<InputHint *>(QLatin1String(inputHintName),
                                               Qt::FindDirectChildrenOnly)
                : nullptr;
}

InputHint::InputHint(QWidget *input, QWidget *host, const QString &text,
                     std::optional<double> fontSize)
    : QWidget(host), m_input(input), m_host(host), m_text(text), m_fontSize(fontSize)
{
    // The watcher (a child) repaints the hint when the text scale in force changes: the scale
    // is looked up with listening at each refresh.
    new ViewWatcher(this, [this] {
        MediaQuery::of(this);
        follow();
    });
    setObjectName(QLatin1String(inputHintName));
    // Clicks go through to the input beneath, which places its cursor as if the hint were not
    // there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    input->installEventFilter(this);
    // A text edit's viewport can change size apart from the edit, so both are watched.
    if (host != input)
        host->installEventFilter(this);
    if (auto *line = qobject_cast<QLineEdit *>(input))
        connect(line, &QLineEdit::textChanged, this, &InputHint::follow);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(input))
        connect(plain, &QPlainTextEdit::textChanged, this, &InputHint::follow);
    else if (auto *rich = qobject_cast<QTextEdit *>(input))
        connect(rich, &QTextEdit::textChanged, this, &InputHint::follow);
    follow();
}

bool InputHint::inputIsEmpty() const
{
    if (const auto *line = qobject_cast<const QLineEdit *>(m_input))
        return line->text().isEmpty();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(m_input))
        return plain->document()->isEmpty();
    if (const auto *rich = qobject_cast<const QTextEdit *>(m_input))
        return rich->document()->isEmpty();
    return true;
}

// A size given at `install` wins, then a positive theme size; both are scaled (14 at a scale of
// 1.5 gives 21), the field's own font is not. A font set in points has a pixel size of -1, so its
// points are converted at 96 to the inch: 12 points give 16 pixels.
double InputHint::fontSize() const
{
    std::optional<double> nominal = m_fontSize;
    if (!nominal) {
        const ThemeData *theme = Provider::find<const ThemeData>(m_input);
        if (theme && theme->inputHintFontSize > 0)
            nominal = theme->inputHintFontSize;
    }
    if (nominal)
        return MediaQuery::of(const_cast<InputHint *>(this), false).scale(*nominal);
    // Without a size of its own, the field's font: already the size its text is drawn at.
    return m_input->font().pixelSize() > 0 ? m_input->font().pixelSize()
                                           : m_input->font().pointSizeF() * 4 / 3;
}

void InputHint::setItalic(bool italic)
{
    if (italic == m_italic)
        return;
    m_italic = italic;
    follow();
}

QFont InputHint::hintFont() const
{
    QFont font = m_input->font();
    // Qt refuses a pixel size of zero or less, so the rounded size is kept at 1 or more.
    font.setPixelSize(std::max(1, int(std::lround(fontSize()))));
    font.setItalic(m_italic);
    return font;
}

double InputHint::lineHeight() const
{
    return QFontMetricsF(hintFont()).height();
}

// Only observes: the event is not consumed, so the input still handles it.
bool InputHint::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_input || watched == m_host) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::PaletteChange ||
         event->type() == QEvent::FontChange))
        follow();
    return QWidget::eventFilter(watched, event);
}

void InputHint::follow()
{
    if (m_host == m_input) {
        // A line edit is at least as high as its hint's line, so the hint shows whole (a hint
        // larger than the field's text, or at a larger text scale). A least height of the
        // field's own stays when it is larger.
        const int needed = int(std::ceil(lineHeight()));
        const int least = m_input->minimumHeight();
        // Acts when the minimum is too small or is the hint's own, which may shrink again. With a
        // minimum size hint of 24, a line of 30 sets 30; when the line falls to 20, the minimum of
        // 30 is known as the hint's and goes back to 0. A field's own minimum of 40 is left alone.
        if (least < needed || least == m_setMinimum) {
            m_setMinimum = needed > m_input->minimumSizeHint().height() ? needed : 0;
            m_input->setMinimumHeight(m_setMinimum);
        }
    }
    setGeometry(m_host->rect());
    setVisible(inputIsEmpty());
    raise();
    // A new font size, slant or colour may change neither geometry nor visibility, so the repaint
    // is asked for outright.
    update();
}

void InputHint::paintEvent(QPaintEvent *)
{
    const QFont font = hintFont();
    const QFontMetricsF metrics(font);
    // Where the text starts: the cursor of the empty input.
    QRect cursor = m_input->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QPainter painter(this);
    painter.setFont(font);
    painter.setPen(m_input->palette().color(QPalette::PlaceholderText));
    if (m_host == m_input) {
        // A line edit: beside the cursor, centred in the field's height.
        const double left = cursor.isValid() ? cursor.left() + 1 : 6;
        // In a field 200 wide with the cursor at 5 and no right text margin, the box starts at 6
        // and is 200 - 6 - 0 - 4 = 190 wide; longer text is elided.
        const QMargins margins = static_cast<const QLineEdit *>(m_input)->textMargins();
        const QRectF box(left, 0, width() - left - margins.right() - 4, height());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(m_text, Qt::ElideRight, box.width()));
        return;
    }
    // A text edit: on its first line, from where that line starts.
    if (cursor.isValid())
        cursor.moveTopLeft(m_host->mapFrom(m_input, cursor.topLeft()));
    // Without a valid cursor rectangle the hint starts 2 pixels in from the viewport's corner.
    const QPointF start = cursor.isValid() ? QPointF(cursor.topLeft()) : QPointF(2, 2);
    const QRectF box(start.x(), start.y(), width() - start.x() - 4, metrics.height());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop,
                     metrics.elidedText(m_text, Qt::ElideRight, box.width()));
}
