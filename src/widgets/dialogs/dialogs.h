#pragma once

#include "utils/extensions/json.h"

#include <QCoroTask>
#include <QMetaType>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <variant>

class QWidget;

// One answer of `askDialog`: what the dialog completes with, and what its button shows (a text,
// or a view made when the dialog is built).
struct Answer
{
    QString value;
    std::variant<QString, std::function<QWidget *()>> child;
};
Q_DECLARE_METATYPE(Answer)

// Asks `question` with one button per answer, in the order given, over the window of
// `context`. Completes with the pressed answer's value, or nothing when the dialog is closed
// without an answer (a click outside it, Esc). `answers` holds texts (the text is the value
// and the button) and `Answer`s; anything else fails at once with a `FormatError`
// "<member> must be a Answer or a String", before anything is shown.
QCoro::Task<std::optional<QString>> askDialog(const QVariantList &answers, const QString &question,
                                              QWidget *context);

// Shows `map` as JSON indented by two blanks in a dialog that scrolls both ways; completes when
// the dialog closes.
QCoro::Task<> showMap(QWidget *context, const Json &map);

// The alert of `askDialog`, made but not shown (the checks of step one included); for callers
// that show it themselves and for pictures of it.
QWidget *makeAskDialog(const QVariantList &answers, const QString &question);
