#include "widgets/general/text/overflow_text.h"

#include "widgets/corvane_theme.h"
#include "widgets/view/media_query.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// How much of the line's end a fade covers.
constexpr double kFadeWidth = 24;

QTextCharFormat charFormatOf(const TextStyle &style, double scale)
{
    QTextCharFormat format;
    format.setFont(style.font(scale));
    if (style.color)
        format.setForeground(*style.color);
    return format;
}

} // namespace

OverflowText::OverflowText(const QString &text, TextStyle style, QWidget *parent)
    : WatchingWidget(parent), m_text(text), m_style(std::move(style))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void OverflowText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
    notifyAccessibleNameChanged(this);
}

void OverflowText::setTextStyle(TextStyle style)
{
    m_style = std::move(style);
    updateGeometry();
    update();
}

void OverflowText::setRuns(QList<Run> runs)
{
    m_runs = std::move(runs);
    updateGeometry();
    update();
}

void OverflowText::setSoftWrap(bool wrap)
{
    m_softWrap = wrap;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wrap);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

void OverflowText::setMaxLines(std::optional<int> lines)
{
    m_maxLines = lines;
    updateGeometry();
    update();
}

void OverflowText::setOverflow(TextOverflow overflow)
{
    m_overflow = overflow;
    update();
}

void OverflowText::refresh()
{
    MediaQuery::of(this);
    updateGeometry();
    update();
}

double OverflowText::textScale() const
{
    return MediaQuery::of(const_cast<OverflowText *>(this), false).textScaleFactor();
}

TextStyle OverflowText::resolvedStyle() const
{
    return CorvaneTheme::of(this).textTheme.bodyMedium().merge(m_style);
}

void OverflowText::prepare(QTextLayout &layout) const
{
    const double scale = textScale();
    TextStyle base = resolvedStyle();
    if (!base.color)
        base.color = palette().color(QPalette::WindowText);
    layout.setText(m_text);
    layout.setFont(base.font(scale));
    QTextOption option;
    option.setWrapMode(m_softWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                  : QTextOption::NoWrap);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    formats.append({0, int(m_text.size()), charFormatOf(base, scale)});
    for (const Run &run : m_runs)
        formats.append({run.start, run.length, charFormatOf(base.merge(run.style), scale)});
    layout.setFormats(formats);
}

OverflowText::Laid OverflowText::layOut(QTextLayout &layout, double width) const
{
    Laid laid;
    const int limit = m_softWrap ? m_maxLines.value_or(INT_MAX) : 1;
    double y = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        if (laid.lines == limit) {
            laid.cut = true;
            break;
        }
        line.setLineWidth(m_softWrap ? width : 1e6);
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++laid.lines;
        if (!m_softWrap && line.naturalTextWidth() > width)
            laid.cut = true;
    }
    layout.endLayout();
    if (laid.lines > 0) {
        const QTextLine last = layout.lineAt(laid.lines - 1);
        if (m_softWrap && last.textStart() + last.textLength() < m_text.size())
            laid.cut = true;
    }
    laid.height = int(std::ceil(y));
    if (laid.lines == 0)
        laid.height = int(std::ceil(QFontMetricsF(layout.font()).height()));
    return laid;
}

int OverflowText::heightForWidth(int width) const
{
    QTextLayout layout;
    prepare(layout);
    return layOut(layout, width).height;
}

QSize OverflowText::sizeHint() const
{
    QTextLayout layout;
    prepare(layout);
    layout.beginLayout();
    double natural = 0;
    double height = 0;
    int lines = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(1e6);
        natural = std::max(natural, line.naturalTextWidth());
        height += line.height();
        ++lines;
        if (!m_softWrap || (m_maxLines && lines >= *m_maxLines))
            break;
    }
    layout.endLayout();
    if (lines == 0)
        height = QFontMetricsF(layout.font()).height();
    return QSize(int(std::ceil(natural)) + 1, int(std::ceil(height)));
}

QSize OverflowText::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void OverflowText::paintEvent(QPaintEvent *)
{
    QTextLayout layout;
    prepare(layout);
    const Laid laid = layOut(layout, width());
    m_cut = laid.cut;
    m_shownLines = laid.lines;
    const double offsetY = std::max(0.0, (height() - laid.height) / 2.0);
    if (!laid.cut || m_overflow == TextOverflow::clip) {
        QPainter painter(this);
        painter.setClipRect(rect());
        layout.draw(&painter, QPointF(0, offsetY));
        return;
    }

    // Every line but the last as laid out; the last one is ended as `overflow` asks.
    QImage layer(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(devicePixelRatioF());
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        const QTextLine last = layout.lineAt(laid.lines - 1);
        const QRectF lastBox(0, offsetY + last.y(), width(), last.height());
        double room = width();
        QString ellipsis;
        if (m_overflow == TextOverflow::ellipsis) {
            ellipsis = QStringLiteral("\u2026");
            room -= QFontMetricsF(layout.font()).horizontalAdvance(ellipsis);
        }
        QPainterPath keep;
        keep.addRect(QRectF(0, 0, width(), offsetY + last.y()));
        keep.addRect(QRectF(0, lastBox.top(), std::max(0.0, room), lastBox.height()));
        painter.setClipPath(keep);
        layout.draw(&painter, QPointF(0, offsetY));
        painter.setClipping(false);
        if (!ellipsis.isEmpty()) {
            painter.setFont(layout.font());
            painter.setPen(resolvedStyle().colorOr(palette().color(QPalette::WindowText)));
            const double x = std::min(room, last.naturalTextWidth());
            painter.drawText(QPointF(x, lastBox.top() + last.ascent()), ellipsis);
        } else {
            QLinearGradient fade(QPointF(width() - kFadeWidth, 0), QPointF(width(), 0));
            fade.setColorAt(0, Qt::black);
            fade.setColorAt(1, Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            painter.fillRect(
                QRectF(width() - kFadeWidth, lastBox.top(), kFadeWidth, lastBox.height()), fade);
        }
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), layer);
}
