/*
 * Fixes the line's margins: 6 above and below, none sideways.
 */
#include "widgets/general/menu/menu_seperator.h"

MenuSeperator::MenuSeperator(QWidget *parent) : Separator(QMarginsF(0, 6, 0, 6), parent) {}
