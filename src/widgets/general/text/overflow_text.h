#pragma once

#include "framework/text_style.h"
#include "widgets/general/text/text_block.h"
#include "widgets/view/accessible_control.h"
#include "widgets/view/text_overflow.h"
#include "widgets/view/watching_widget.h"

#include <QList>
#include <QTextLayout>

#include <optional>

// Plain text in a `TextStyle` over the theme's body text, with runs of other styles inside it
// (highlighted matches, say), laid out in the width it is given and cut by `overflow` after
// `maxLines` lines (or after one when it must not wrap). The text is never read as markup, so
// text from outside shows exactly as written. Its size follows the text scale in force.
// Assistive technology reads it as a label with the whole text, also where it is cut.
class OverflowText : public WatchingWidget, public AccessibleControl
{
    Q_OBJECT
public:
    // A run of the text in a style laid over the text's own.
    struct Run
    {
        int start = 0;
        int length = 0;
        TextStyle style;
    };

    explicit OverflowText(const QString &text = {}, TextStyle style = {},
                          QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    const TextStyle &textStyle() const { return m_style; }
    void setTextStyle(TextStyle style);
    void setRuns(QList<Run> runs);
    const QList<Run> &runs() const { return m_runs; }

    // Without soft wrap the text stays on one line.
    void setSoftWrap(bool wrap);
    bool softWrap() const { return m_softWrap; }
    void setMaxLines(std::optional<int> lines);
    std::optional<int> maxLines() const { return m_maxLines; }
    void setOverflow(TextOverflow overflow);
    TextOverflow overflow() const { return m_overflow; }

    // The style as drawn: the theme's body text with this text's style over it.
    TextStyle resolvedStyle() const;
    // The colour the text is drawn in (the style's, else the palette's text colour).
    QColor textColor() const;
    // Whether the text was cut at the last layout.
    bool isCut() const { return m_cut; }
    // The lines shown at the last layout.
    int shownLines() const { return m_shownLines; }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleText() const override { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_softWrap; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void refresh() override;

private:
    // The text as drawn now, made anew when the text, its style or the theme changes.
    const TextBlock &block() const;
    double textScale() const;

    QString m_text;
    TextStyle m_style;
    QList<Run> m_runs;
    bool m_softWrap = true;
    std::optional<int> m_maxLines;
    TextOverflow m_overflow = TextOverflow::clip;
    bool m_cut = false;
    int m_shownLines = 0;
    mutable std::optional<TextBlock> m_block;
};
