/*
 * Builds a row of two buttons, each running the action it was given. The shorter constructor
 * delegates with the default `Spacing`, so the row is put together in one place.
 */
#include "widgets/general/menu/menu_cancel_save.h"

#include "widgets/general/controls/button.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/controls/text_button.h"

#include <QHBoxLayout>

MenuCancelSave::MenuCancelSave(Action onCancel, Action onOk, QWidget *parent)
    : MenuCancelSave(std::move(onCancel), std::move(onOk), Spacing(), parent)
{}

MenuCancelSave::MenuCancelSave(Action onCancel, Action onOk, Spacing spacing, QWidget *parent)
    : QWidget(parent), m_cancel(TextButton::text(tr("Cancel"), std::move(onCancel))),
      m_ok(button(tr("OK"), std::move(onOk)))
{
    m_cancel->setAccessibleName(tr("Cancel"));
    m_ok->setAccessibleName(tr("OK"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(spacing.margins);
    row->setSpacing(0);
    // The stretch comes first and takes the spare width, which keeps both buttons together at the
    // row's end.
    row->addStretch(1);
    row->addWidget(m_cancel);
    row->addSpacing(spacing.gap);
    row->addWidget(m_ok);
}
