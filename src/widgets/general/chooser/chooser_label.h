#pragma once

#include "framework/text_style.h"
#include "widgets/view/accessible_control.h"

#include <QVariantAnimation>
#include <QWidget>

// A line of text centred in its box, in the text scale in force, that cross-fades to a new
// style over 200 ms (the chooser's years and months as they become chosen or not).
class ChooserLabel : public QWidget, public AccessibleControl
{
    Q_OBJECT
public:
    static constexpr int fadeMs = 200;

    ChooserLabel(const QString &text, const TextStyle &style, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleText() const override { return m_text; }
    const TextStyle &textStyle() const { return m_style; }
    // Fades to `style`; `animate` false shows it at once.
    void setTextStyle(const TextStyle &style, bool animate = true);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    TextStyle m_style;
    TextStyle m_previous;
    QVariantAnimation m_fade;
};
