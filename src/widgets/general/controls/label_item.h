#pragma once

#include "widgets/view/watching_widget.h"

#include <QPointer>

class StyledText;

// A control (a radio button, check box or switch) followed by its label and a 12-wide gap.
// The label is drawn in the theme's disabled colour while such a control is disabled (it has
// nothing to change), otherwise in the default text colour.
class LabelItem : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int trailingGap = 12;
    // Qt's controls carry no room around their box; this keeps the label off it.
    static constexpr int controlGap = 6;

    LabelItem(QWidget *control, const QString &label, QWidget *parent = nullptr);

    QWidget *control() const { return m_control; }
    StyledText *label() const { return m_label; }

protected:
    void refresh() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_control;
    StyledText *m_label;
};
