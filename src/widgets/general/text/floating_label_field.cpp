#include "widgets/general/text/floating_label_field.h"

#include "widgets/corvane_theme.h"
#include "widgets/view/media_query.h"
#include "widgets/view/view_watcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

FloatingLabelField::FloatingLabelField(const QString &label, Border border, QWidget *parent)
    : QWidget(parent), m_border(border), m_edit(new QLineEdit(this)), m_label(label)
{
    m_edit->setFrame(false);
    m_edit->setAccessibleName(label);
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::IBeamCursor);
    m_animation.setDuration(liftMs);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_lift = value.toDouble();
        update();
    });
    connect(m_edit, &QLineEdit::textChanged, this, [this] { followState(true); });
    // Restyled once the field stands in its window and whenever the theme or the text scale
    // in force changes (the scale is looked up with listening).
    new ViewWatcher(this, [this] {
        MediaQuery::of(this);
        restyle();
    });
    restyle();
    followState(false);
}

bool FloatingLabelField::labelFloats() const
{
    return m_edit->hasFocus() || !m_edit->text().isEmpty();
}

double FloatingLabelField::hintFontSize() const
{
    const double size = CorvaneTheme::of(this).inputHintFontSize;
    return size > 0 ? size : 16;
}

double FloatingLabelField::labelFontSize() const
{
    return hintFontSize() + (floatingFontSize - hintFontSize()) * m_lift;
}

double FloatingLabelField::textScale() const
{
    return MediaQuery::of(const_cast<FloatingLabelField *>(this), false).textScaleFactor();
}

QFont FloatingLabelField::labelFont(double size) const
{
    QFont font = CorvaneTheme::of(this).font();
    font.setPixelSize(std::max(1, int(std::lround(size * textScale()))));
    return font;
}

int FloatingLabelField::outlineTop() const
{
    return int(std::ceil(QFontMetricsF(labelFont(floatingFontSize)).height() / 2));
}

int FloatingLabelField::underlineTextTop() const
{
    return 2 * outlineTop() + 4;
}

QSize FloatingLabelField::sizeHint() const
{
    // Tall enough for the resting hint and the text, at any text scale, with room above the
    // outline for the half of the floating label that stands out of it.
    const double hint = QFontMetricsF(labelFont(hintFontSize())).height();
    const int text = m_edit->sizeHint().height();
    const int line = int(std::ceil(std::max(hint, double(text))));
    if (m_border == Border::underline)
        return QSize(200, underlineTextTop() + line + 10);
    const int inside = std::max(fieldHeight, line + 24);
    return QSize(200, outlineTop() + inside);
}

QSize FloatingLabelField::minimumSizeHint() const
{
    return QSize(2 * sidePadding + 40, sizeHint().height());
}

bool FloatingLabelField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        followState(true);
    // The edit reads its password character from its style when told the style changed. A
    // sheet set before the edit is polished tells it nothing, and the sheets set afterwards
    // may be the same text: it is told once its polish (which follows this event) is done.
    if (watched == m_edit && event->type() == QEvent::Polish && m_passwordCharacter)
        QCoreApplication::postEvent(m_edit, new QEvent(QEvent::StyleChange));
    return QWidget::eventFilter(watched, event);
}

void FloatingLabelField::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new theme reaches the field as a palette change: the text colour is in the edit's
    // style sheet, which keeps the colours it was made with.
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

void FloatingLabelField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int inset = sidePadding - 2;
    const int top = outlineTop();
    const int editHeight = m_edit->sizeHint().height();
    if (m_border == Border::underline) {
        m_edit->setGeometry(inset, underlineTextTop(), width() - 2 * inset, editHeight);
        return;
    }
    m_edit->setGeometry(inset, top + (height() - top - editHeight) / 2, width() - 2 * inset,
                        editHeight);
}

void FloatingLabelField::mousePressEvent(QMouseEvent *event)
{
    m_edit->setFocus(Qt::MouseFocusReason);
    event->accept();
}

void FloatingLabelField::restyle()
{
    const ThemeData &theme = CorvaneTheme::of(this);
    // The typed text in the body's style at the text scale, as the label is.
    const QFont font = theme.textTheme.bodyMedium().font(textScale());
    if (m_edit->font() != font) {
        m_edit->setFont(font);
        updateGeometry();
    }
    // The text cursor is drawn in the text's colour: both take the theme's cursor colour.
    QString sheet =
        QStringLiteral("QLineEdit { border: none; background: transparent; color: %1; }")
            .arg(theme.color(ColorRole::cursor).name(QColor::HexArgb));
    if (m_passwordCharacter) {
        sheet += QStringLiteral(" QLineEdit { lineedit-password-character: %1; }")
                     .arg(int(m_passwordCharacter->unicode()));
    }
    m_edit->setStyleSheet(sheet);
    update();
}

void FloatingLabelField::setPasswordCharacter(QChar character)
{
    m_passwordCharacter = character;
    restyle();
}

void FloatingLabelField::followState(bool animate)
{
    const double target = labelFloats() ? 1.0 : 0.0;
    if (!animate || !isVisible()) {
        m_animation.stop();
        m_lift = target;
        update();
        return;
    }
    if (m_animation.state() == QAbstractAnimation::Running &&
        m_animation.endValue().toDouble() == target)
        return;
    if (m_animation.state() != QAbstractAnimation::Running && m_lift == target)
        return;
    m_animation.stop();
    m_animation.setStartValue(m_lift);
    m_animation.setEndValue(target);
    m_animation.start();
}

void FloatingLabelField::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = CorvaneTheme::of(this);
    const bool focused = m_edit->hasFocus();
    const double borderWidth = focused ? 2 : 1;
    const QColor borderColor =
        theme.color(focused ? ColorRole::brandBlue : ColorRole::signInFieldBorder);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_border == Border::underline) {
        paintUnderlined(painter, focused ? 2 : 1, borderColor);
        return;
    }
    const int top = outlineTop();
    const QRectF outline = QRectF(rect()).adjusted(borderWidth / 2, top + borderWidth / 2,
                                                   -borderWidth / 2, -borderWidth / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.palette().color(QPalette::Base));
    painter.drawRoundedRect(outline, borderRadius, borderRadius);

    // The label: from the hint's place inside to the top border, where the border leaves it a
    // gap.
    const QFont font = labelFont(labelFontSize());
    const QFontMetricsF metrics(font);
    const double textWidth =
        std::min(metrics.horizontalAdvance(m_label), width() - 2.0 * sidePadding);
    const double restTop = top + (height() - top - metrics.height()) / 2;
    const double floatTop = top - metrics.height() / 2;
    const QRectF labelBox(sidePadding, restTop + (floatTop - restTop) * m_lift, textWidth,
                          metrics.height());

    painter.save();
    if (m_lift > 0) {
        const double gap = (textWidth + 2 * labelGap) * m_lift;
        QPainterPath keep;
        keep.addRect(QRectF(rect()));
        QPainterPath cut;
        cut.addRect(QRectF(sidePadding - labelGap, top - 1, gap, borderWidth + 2));
        painter.setClipPath(keep.subtracted(cut));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(borderColor, borderWidth));
    painter.drawRoundedRect(outline, borderRadius, borderRadius);
    painter.restore();

    paintLabel(painter, labelBox, font);
}

void FloatingLabelField::paintUnderlined(QPainter &painter, double lineWidth, const QColor &color)
{
    const double bottom = height() - lineWidth / 2;
    painter.setPen(QPen(color, lineWidth));
    painter.drawLine(QPointF(0, bottom), QPointF(width(), bottom));

    // The label: from the hint's place over the text to the line above it.
    const QFont font = labelFont(labelFontSize());
    const QFontMetricsF metrics(font);
    const double textWidth =
        std::min(metrics.horizontalAdvance(m_label), width() - 2.0 * sidePadding);
    const QRect edit = m_edit->geometry();
    const double restTop = edit.top() + (edit.height() - metrics.height()) / 2;
    const QRectF labelBox(sidePadding, restTop * (1 - m_lift), textWidth, metrics.height());
    paintLabel(painter, labelBox, font);
}

void FloatingLabelField::paintLabel(QPainter &painter, const QRectF &box, const QFont &font)
{
    const ThemeData &theme = CorvaneTheme::of(this);
    const QFontMetricsF metrics(font);
    QColor labelColor = theme.palette().color(QPalette::PlaceholderText);
    if (m_lift > 0 && m_edit->hasFocus())
        labelColor = theme.color(ColorRole::brandBlue);
    else if (m_lift > 0)
        labelColor = theme.color(ColorRole::textMedium);
    painter.setFont(font);
    painter.setPen(labelColor);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(m_label, Qt::ElideRight, box.width() + 1));
}
