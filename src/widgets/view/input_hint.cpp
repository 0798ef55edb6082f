#include "widgets/view/input_hint.h"

#include "framework/theme_data.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_watcher.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace {

const char *const inputHintName = "inputHint";

} // namespace

void InputHint::install(QLineEdit *input, const QString &text, std::optional<double> fontSize)
{
    if (!input)
        return;
    if (InputHint *hint = of(input); hint && hint->m_text == text && !text.isEmpty()) {
        hint->m_fontSize = fontSize;
        hint->follow();
        return;
    }
    delete of(input);
    // Qt's own placeholder would show beside ours.
    input->setPlaceholderText(QString());
    if (!text.isEmpty())
        new InputHint(input, text, fontSize);
}

InputHint *InputHint::of(const QLineEdit *input)
{
    return input ? input->findChild<InputHint *>(QLatin1String(inputHintName),
                                                 Qt::FindDirectChildrenOnly)
                 : nullptr;
}

InputHint::InputHint(QLineEdit *input, const QString &text, std::optional<double> fontSize)
    : QWidget(input), m_input(input), m_text(text), m_fontSize(fontSize)
{
    // The watcher (a child) repaints the hint when the text scale in force changes: the scale
    // is looked up with listening at each refresh.
    new ViewWatcher(this, [this] {
        MediaQuery::of(this);
        update();
    });
    setObjectName(QLatin1String(inputHintName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    input->installEventFilter(this);
    connect(input, &QLineEdit::textChanged, this, &InputHint::follow);
    follow();
}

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
    update();
}

bool InputHint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input &&
        (event->type() == QEvent::Resize || event->type() == QEvent::PaletteChange ||
         event->type() == QEvent::FontChange))
        follow();
    return QWidget::eventFilter(watched, event);
}

void InputHint::follow()
{
    setGeometry(m_input->rect());
    setVisible(m_input->text().isEmpty());
    raise();
    update();
}

void InputHint::paintEvent(QPaintEvent *)
{
    QFont font = m_input->font();
    font.setPixelSize(std::max(1, int(std::lround(fontSize()))));
    font.setItalic(m_italic);
    const QFontMetricsF metrics(font);
    // Where the text starts: the cursor of the empty field.
    const QRect cursor = m_input->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const double left = cursor.isValid() ? cursor.left() + 1 : 6;
    const QMargins margins = m_input->textMargins();
    const QRectF box(left, 0, width() - left - margins.right() - 4, height());
    QPainter painter(this);
    painter.setFont(font);
    painter.setPen(m_input->palette().color(QPalette::PlaceholderText));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(m_text, Qt::ElideRight, box.width()));
}
