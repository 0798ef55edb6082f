#include "widgets/general/controls/labled_checkbox.h"

#include "widgets/general/text/styled_text.h"

#include <QCheckBox>
#include <QHBoxLayout>

LabledCheckbox::LabledCheckbox(const QString &label, std::optional<bool> value, OnChanged onChanged,
                               QWidget *parent)
    : QWidget(parent), m_box(new QCheckBox), m_label(new StyledText(label)),
      m_onChanged(std::move(onChanged))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    row->addWidget(m_box, 0, Qt::AlignVCenter);
    row->addSpacing(gap);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The label names the box (for assistive technology as for the eye).
    m_label->setBuddy(m_box);
    setValue(value);
    // The box itself changes only when the owner shows a new value: a tap reports, and the
    // box shows what the owner then keeps.
    connect(m_box, &QCheckBox::clicked, this, [this] {
        const std::optional<bool> shown = this->value();
        // Ticked after cleared (or half-ticked), cleared after ticked.
        const std::optional<bool> wanted = shown != true;
        setValue(shown);
        if (m_onChanged)
            m_onChanged(wanted);
    });
    m_box->setEnabled(bool(m_onChanged));
}

std::optional<bool> LabledCheckbox::value() const
{
    // Read from what was last shown, not from the box, which a tap has already flipped.
    switch (m_box->property("corvaneShown").toInt()) {
    case 1:
        return true;
    case 0:
        return false;
    default:
        return std::nullopt;
    }
}

void LabledCheckbox::setValue(std::optional<bool> value)
{
    m_box->setProperty("corvaneShown", value ? int(*value) : -1);
    m_box->setTristate(!value.has_value());
    m_box->setCheckState(!value ? Qt::PartiallyChecked : *value ? Qt::Checked : Qt::Unchecked);
}
