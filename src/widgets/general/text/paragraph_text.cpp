#include "widgets/general/text/paragraph_text.h"

#include "widgets/general/text/overflow_text.h"

#include <QVBoxLayout>

#include <cmath>

ParagraphText::ParagraphText(const QString &text, TextStyle style, double gap, QWidget *parent)
    : WatchingWidget(parent), m_text(text), m_style(std::move(style)), m_gap(gap)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const auto &row : rows(text)) {
        if (!row) {
            column->addSpacing(int(std::lround(gap)));
            continue;
        }
        auto *line = new OverflowText(*row, m_style, this);
        column->addWidget(line, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    column->addStretch(1);
}

QList<std::optional<QString>> ParagraphText::rows(const QString &text)
{
    QList<std::optional<QString>> result;
    bool shown = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (shown)
            result.append(std::nullopt);
        if (!line.trimmed().isEmpty()) {
            result.append(line);
            shown = true;
        }
    }
    while (!result.isEmpty() && !result.last())
        result.removeLast();
    return result;
}
