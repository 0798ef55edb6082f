#pragma once

#include "framework/text_style.h"

#include <QMargins>
#include <QWidget>

class StyledText;

// A text in a box: aligned as asked, with a margin around it. `general` is the form of section
// titles in menus and lists.
class TextContainer : public QWidget
{
    Q_OBJECT
public:
    TextContainer(const QString &text, TextStyle style, Qt::Alignment alignment, QMargins margin,
                  QWidget *parent = nullptr);

    // The text at 20.4, left-aligned and centred vertically, 6 above and below.
    static TextContainer *general(const QString &text, QWidget *parent = nullptr);
    static constexpr double generalFontSize = 20.4;
    static constexpr Qt::Alignment generalAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    static QMargins generalMargin() { return QMargins(0, 6, 0, 6); }

    StyledText *label() const { return m_label; }
    const QMargins &margin() const { return m_margin; }

private:
    StyledText *m_label;
    QMargins m_margin;
};
