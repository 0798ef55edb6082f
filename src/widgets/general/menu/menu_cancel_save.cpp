#include "widgets/general/menu/menu_cancel_save.h"

#include "widgets/general/controls/button.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/controls/text_button.h"

#include <QHBoxLayout>

MenuCancelSave::MenuCancelSave(Action onCancel, Action onOk, QWidget *parent)
    : QWidget(parent), m_cancel(TextButton::text(tr("Cancel"), std::move(onCancel))),
      m_ok(button(tr("OK"), std::move(onOk)))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(0);
    row->addStretch(1);
    row->addWidget(m_cancel);
    row->addSpacing(12);
    row->addWidget(m_ok);
}
