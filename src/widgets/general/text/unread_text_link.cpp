#include "widgets/general/text/unread_text_link.h"

#include "utils/extensions/num_ex.h"
#include "widgets/corvane_colors.h"
#include "widgets/general/text/styled_text.h"

#include <QHBoxLayout>

UnreadTextLink::UnreadTextLink(const QString &label, std::optional<qint64> total,
                               std::optional<qint64> unread, TextStyle style,
                               std::optional<TextStyle> unreadStyle, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const Run &run : runs(label, total, unread, style, unreadStyle)) {
        auto *piece = new StyledText(run.text, run.style);
        m_pieces.append(piece);
        row->addWidget(piece, 0, Qt::AlignBaseline);
    }
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

QList<UnreadTextLink::Run> UnreadTextLink::runs(const QString &label, std::optional<qint64> total,
                                                std::optional<qint64> unread,
                                                const TextStyle &style,
                                                const std::optional<TextStyle> &unreadStyle)
{
    QList<Run> runs{{label + QStringLiteral(" ("), style}};
    if (unread && *unread > 0) {
        TextStyle highlight;
        highlight.color = CorvaneColors::fixed(ColorRole::matchHighlight);
        highlight.fontWeight = 700;
        runs.append({NumEx::i(double(*unread)), unreadStyle.value_or(style.merge(highlight))});
        runs.append({QStringLiteral("/"), style});
    }
    runs.append(
        {(total ? NumEx::i(double(*total)) : QStringLiteral("*")) + QStringLiteral(")"), style});
    return runs;
}

QString UnreadTextLink::text() const
{
    QString joined;
    for (const StyledText *piece : m_pieces)
        joined += piece->text();
    return joined;
}
