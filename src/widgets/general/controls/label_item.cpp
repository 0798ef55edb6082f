/*
 * Lays out a control and its label in one row and keeps the label's colour in step with whether
 * the control is enabled. An event filter on the control notices an enabled change and marks the
 * widget's watcher dirty; refresh() is where the colour is chosen.
 */
#include "widgets/general/controls/label_item.h"

#include "widgets/corvane_theme.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/text/styled_text.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>

LabelItem::LabelItem(QWidget *control, const QString &label, QWidget *parent)
    : WatchingWidget(parent), m_control(control), m_label(new StyledText(label))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Without a control the row holds just the label and its trailing gap.
    if (control) {
        row->addWidget(control, 0, Qt::AlignVCenter);
        row->addSpacing(controlGap);
        control->installEventFilter(this);
    }
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addSpacing(trailingGap);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

void LabelItem::refresh()
{
    // Check boxes, radio buttons and switches are buttons here; other controls leave the
    // label alone.
    const bool choice = qobject_cast<QAbstractButton *>(m_control.data()) ||
                        qobject_cast<ToggleSwitch *>(m_control.data());
    // The control is held by a QPointer, so after its deletion both casts give null, `choice` is
    // false and the pointer is not dereferenced.
    const bool disabledChoice = choice && !m_control->isEnabled();
    TextStyle style;
    if (disabledChoice)
        style.color = CorvaneTheme::of(this).color(ColorRole::disabledText);
    // A fresh style is set each time, so the disabled colour goes away once the control is enabled
    // again.
    m_label->setTextStyle(style);
}

bool LabelItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control && event->type() == QEvent::EnabledChange)
        watcher().markDirty();
    return WatchingWidget::eventFilter(watched, event);
}
