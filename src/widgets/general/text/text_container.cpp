#include "widgets/general/text/text_container.h"

#include "widgets/general/text/styled_text.h"

#include <QVBoxLayout>

TextContainer::TextContainer(const QString &text, TextStyle style, Qt::Alignment alignment,
                             QMargins margin, QWidget *parent)
    : QWidget(parent), m_label(new StyledText(text, std::move(style))), m_margin(margin)
{
    m_label->setAlignment(alignment);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin);
    layout->setSpacing(0);
    layout->addWidget(m_label);
}

TextContainer *TextContainer::general(const QString &text, QWidget *parent)
{
    return new TextContainer(text, TextStyle().withSize(generalFontSize), generalAlignment,
                             generalMargin(), parent);
}
