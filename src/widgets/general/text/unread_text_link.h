#pragma once

#include "framework/text_style.h"

#include <QList>
#include <QWidget>

#include <optional>

class StyledText;

// A label with its counts, as narrow as its content: "Files (3/120)" with the unread count in
// its own style (orange bold unless given), "Files (120)" with nothing unread, and "*" for an
// unknown total.
class UnreadTextLink : public QWidget
{
    Q_OBJECT
public:
    struct Run
    {
        QString text;
        TextStyle style;
    };

    UnreadTextLink(const QString &label, std::optional<qint64> total, std::optional<qint64> unread,
                   TextStyle style = {}, std::optional<TextStyle> unreadStyle = std::nullopt,
                   QWidget *parent = nullptr);

    // The texts in order with their styles.
    static QList<Run> runs(const QString &label, std::optional<qint64> total,
                           std::optional<qint64> unread, const TextStyle &style,
                           const std::optional<TextStyle> &unreadStyle);

    QString text() const;
    const QList<StyledText *> &pieces() const { return m_pieces; }

private:
    QList<StyledText *> m_pieces;
};
