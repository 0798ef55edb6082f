#pragma once

#include "framework/text_style.h"
#include "widgets/view/watching_widget.h"

#include <QList>
#include <QString>

#include <optional>

// A text shown line by line with a gap of its own between lines: every line after the first
// shown one is preceded by a gap, blank lines show no text (so k blank lines between two lines
// make k + 1 gaps), blank lines before the first shown line and gaps after the last one are
// dropped. Lines show untrimmed, as plain text.
class ParagraphText : public WatchingWidget
{
    Q_OBJECT
public:
    ParagraphText(const QString &text, TextStyle style, double gap, QWidget *parent = nullptr);

    // The column: a text per shown line, none for each gap.
    static QList<std::optional<QString>> rows(const QString &text);

    const QString &text() const { return m_text; }
    double gap() const { return m_gap; }

private:
    QString m_text;
    TextStyle m_style;
    double m_gap;
};
