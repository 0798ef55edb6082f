#pragma once

#include "utils/extensions/json.h"

struct LogRow;
class QWidget;

// Opens, over the window of `context`, a dialog that shows `row` as JSON indented by two
// blanks, scrolling both ways; returns at once. A click outside it closes it.
void showLogRowDialog(QWidget *context, const LogRow &row);

// What the dialog shows: the row's map with its error text decoded where it is JSON (a text
// that is not JSON stays a text).
Json logRowDialogJson(const LogRow &row);
