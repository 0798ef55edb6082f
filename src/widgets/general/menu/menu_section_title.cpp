/*
 * Hands the text to the base with the general size, alignment and margin.
 */
#include "widgets/general/menu/menu_section_title.h"

MenuSectionTitle::MenuSectionTitle(const QString &text, QWidget *parent)
    : TextContainer(text, TextStyle().withSize(generalFontSize), generalAlignment, generalMargin(),
                    parent)
{}
