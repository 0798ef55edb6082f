#pragma once

#include "widgets/general/text/text_container.h"

// The title of a section of a menu: a `TextContainer::general` (20.4, left-aligned, 6 above
// and below).
class MenuSectionTitle : public TextContainer
{
    Q_OBJECT
public:
    explicit MenuSectionTitle(const QString &text, QWidget *parent = nullptr);
};
