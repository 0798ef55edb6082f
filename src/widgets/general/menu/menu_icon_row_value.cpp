#include "widgets/general/menu/menu_icon_row_value.h"
