/*
 * Passes on only the parent, leaving the base's defaults in force.
 */
#include "widgets/general/menu/menu_seperator_vertical.h"

MenuSeperatorVertical::MenuSeperatorVertical(QWidget *parent) : SeparatorVertical(parent) {}
