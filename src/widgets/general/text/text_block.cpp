#include "widgets/general/text/text_block.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <climits>
#include <cmath>

namespace {

// How much of the line's end a fade covers.
constexpr double kFadeWidth = 24;

} // namespace

TextBlock::TextBlock(QString text, QFont font, QColor color, Options options,
                     QList<QTextLayout::FormatRange> formats)
    : m_text(std::move(text)), m_font(std::move(font)), m_color(color), m_options(options),
      m_formats(std::move(formats))
{}

TextBlock::TextBlock(const TextBlock &other)
    : m_text(other.m_text), m_font(other.m_font), m_color(other.m_color),
      m_options(other.m_options), m_formats(other.m_formats)
{}

TextBlock &TextBlock::operator=(const TextBlock &other)
{
    if (this != &other)
        *this = TextBlock(other);
    return *this;
}

TextBlock::~TextBlock() = default;

void TextBlock::prepare(QTextLayout &layout) const
{
    layout.setText(m_text);
    layout.setFont(m_font);
    QTextOption option;
    option.setWrapMode(m_options.softWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                          : QTextOption::NoWrap);
    layout.setTextOption(option);
    QTextCharFormat base;
    base.setFont(m_font);
    base.setForeground(m_color);
    QList<QTextLayout::FormatRange> formats;
    formats.append({0, int(m_text.size()), base});
    formats.append(m_formats);
    layout.setFormats(formats);
}

const TextBlock::Laid &TextBlock::layOut(double width) const
{
    if (m_layout && m_width == width)
        return m_laid;
    ++m_layouts;
    m_width = width;
    m_cutPicture = QImage();
    m_layout = std::make_unique<QTextLayout>();
    QTextLayout &layout = *m_layout;
    prepare(layout);
    // Kept shaped: the text is drawn again with every frame that moves its view, and a layout
    // that drops its glyphs after laying out shapes the text anew for each paint.
    layout.setCacheEnabled(true);
    Laid laid;
    const int limit = m_options.softWrap ? m_options.maxLines.value_or(INT_MAX) : 1;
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
        line.setLineWidth(m_options.softWrap ? width : 1e6);
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++laid.lines;
        if (!m_options.softWrap && line.naturalTextWidth() > width)
            laid.cut = true;
    }
    layout.endLayout();
    if (laid.lines > 0) {
        const QTextLine last = layout.lineAt(laid.lines - 1);
        if (m_options.softWrap && last.textStart() + last.textLength() < m_text.size())
            laid.cut = true;
    }
    laid.height = int(std::ceil(y));
    if (laid.lines == 0)
        laid.height = int(std::ceil(QFontMetricsF(m_font).height()));
    m_laid = laid;
    return m_laid;
}

QSizeF TextBlock::naturalSize() const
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
        if (!m_options.softWrap || (m_options.maxLines && lines >= *m_options.maxLines))
            break;
    }
    layout.endLayout();
    if (lines == 0)
        height = QFontMetricsF(m_font).height();
    return QSizeF(natural, height);
}

void TextBlock::paint(QPainter &painter, const QPointF &at, double width, double ratio) const
{
    const Laid &laid = layOut(width);
    if (!laid.cut || m_options.overflow == TextOverflow::clip || laid.lines == 0) {
        // Cut at the edge: only across, as a label is (a line may reach below its box).
        painter.save();
        painter.setClipRect(QRectF(at.x(), at.y() - laid.height, width, 3.0 * laid.height + 1),
                            Qt::IntersectClip);
        m_layout->draw(&painter, at);
        painter.restore();
        return;
    }
    // Every line but the last as laid out; the last one is ended as `overflow` asks, in a
    // picture of its own so that the fade takes only the text.
    if (m_cutPicture.isNull() || m_cutPicture.devicePixelRatio() != ratio) {
        const QSize size(int(std::ceil(width)), laid.height);
        m_cutPicture = QImage(size * ratio, QImage::Format_ARGB32_Premultiplied);
        m_cutPicture.setDevicePixelRatio(ratio);
        m_cutPicture.fill(Qt::transparent);
        QPainter layer(&m_cutPicture);
        const QTextLine last = m_layout->lineAt(laid.lines - 1);
        const QRectF lastBox(0, last.y(), width, last.height());
        double room = width;
        QString ellipsis;
        if (m_options.overflow == TextOverflow::ellipsis) {
            ellipsis = QStringLiteral("\u2026");
            room -= QFontMetricsF(m_font).horizontalAdvance(ellipsis);
        }
        QPainterPath keep;
        keep.addRect(QRectF(0, 0, width, last.y()));
        keep.addRect(QRectF(0, lastBox.top(), std::max(0.0, room), lastBox.height()));
        layer.setClipPath(keep);
        m_layout->draw(&layer, QPointF(0, 0));
        layer.setClipping(false);
        if (!ellipsis.isEmpty()) {
            layer.setFont(m_font);
            layer.setPen(m_color);
            const double x = std::min(room, last.naturalTextWidth());
            layer.drawText(QPointF(x, lastBox.top() + last.ascent()), ellipsis);
        } else {
            QLinearGradient fade(QPointF(width - kFadeWidth, 0), QPointF(width, 0));
            fade.setColorAt(0, Qt::black);
            fade.setColorAt(1, Qt::transparent);
            layer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            layer.fillRect(QRectF(width - kFadeWidth, lastBox.top(), kFadeWidth, lastBox.height()),
                           fade);
        }
    }
    painter.drawImage(at, m_cutPicture);
}
