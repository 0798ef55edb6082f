#pragma once

#include "utils/extensions/json.h"

#include <QString>

struct LogRow;
class QWidget;

// What the row dialog shows of a row at most: a row may hold megabytes (a whole answer, a
// stack), and laying all of it out stops the window for minutes. Each text value longer than
// `logRowDialogValueChars` shows its start and its length; the whole text is cut after
// `logRowDialogTextChars`. The dialog's "Copy" puts the whole row on the clipboard.
constexpr qsizetype logRowDialogValueChars = 2000;
constexpr qsizetype logRowDialogTextChars = 50000;

// Opens, over the window of `context`, a dialog that shows `row` as JSON indented by two
// blanks, scrolling both ways, with "Copy" below it; returns at once. A click outside it closes
// it.
void showLogRowDialog(QWidget *context, const LogRow &row);

// The whole row as the dialog shows it: the row's map with its error text decoded where it is
// JSON (a text that is not JSON stays a text).
Json logRowDialogJson(const LogRow &row);

// The text the dialog shows of `json` (of `logRowDialogJson`): indented by two blanks, its long
// values and the whole text bounded as said above.
QString logRowDialogText(const Json &json);
