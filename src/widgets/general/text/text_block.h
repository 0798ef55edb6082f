#pragma once

#include "widgets/view/text_overflow.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <optional>

class QPainter;

// How a `TextBlock` lays its text out: wrapping at word boundaries or on one line, cut after
// `maxLines` lines, and how a cut text ends.
struct TextBlockOptions
{
    bool softWrap = true;
    std::optional<int> maxLines;
    TextOverflow overflow = TextOverflow::clip;

    static TextBlockOptions wrapping(std::optional<int> maxLines = std::nullopt,
                                     TextOverflow overflow = TextOverflow::clip)
    {
        return {true, maxLines, overflow};
    }
    static TextBlockOptions oneLine(TextOverflow overflow = TextOverflow::clip)
    {
        return {false, std::nullopt, overflow};
    }
};

// Plain text laid out for painting, the way `OverflowText` shows it: in a font and colour with
// runs of other formats, wrapping at word boundaries (or kept on one line), cut after
// `maxLines` lines and ended as `overflow` says. A view that draws several texts itself (an
// event card) keeps one per text: the layout is kept for the width asked last, so asking the
// height and then painting at that width lays the text out once, and a cut last line is drawn
// into a picture once per width.
class TextBlock
{
public:
    using Options = TextBlockOptions;

    // The text as laid out at a width.
    struct Laid
    {
        int height = 0;
        int lines = 0;
        bool cut = false;
    };

    TextBlock() = default;
    TextBlock(QString text, QFont font, QColor color, Options options = {},
              QList<QTextLayout::FormatRange> formats = {});
    TextBlock(const TextBlock &other);
    TextBlock &operator=(const TextBlock &other);
    TextBlock(TextBlock &&) noexcept = default;
    TextBlock &operator=(TextBlock &&) noexcept = default;
    ~TextBlock();

    const QString &text() const { return m_text; }
    const QFont &font() const { return m_font; }
    const QColor &color() const { return m_color; }
    bool isEmpty() const { return m_text.isEmpty(); }

    // Lays the text out at `width` unless it already is; answers the height and the cut.
    const Laid &layOut(double width) const;
    int height(double width) const { return layOut(width).height; }
    // The size on one line (on its lines up to `maxLines`, each unwrapped), as a label asks.
    QSizeF naturalSize() const;
    // How often the text was laid out (a test sees that a width is laid out once).
    int layouts() const { return m_layouts; }

    // Draws the text at `width` with its top left at `at`, its last line ended as `overflow`
    // says when cut; `ratio` is the device pixel ratio of the picture of a cut line.
    void paint(QPainter &painter, const QPointF &at, double width, double ratio) const;

private:
    void prepare(QTextLayout &layout) const;

    QString m_text;
    QFont m_font;
    QColor m_color;
    Options m_options;
    QList<QTextLayout::FormatRange> m_formats;
    // The layout of the width asked last, and the picture of a cut text at it.
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable double m_width = -1;
    mutable Laid m_laid;
    mutable QImage m_cutPicture;
    mutable int m_layouts = 0;
};
