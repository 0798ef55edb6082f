#include "widgets/dialogs/dialog_field.h"

#include "widgets/corvane_theme.h"
#include "widgets/view/input_decoration.h"
#include "widgets/view/media_query.h"

#include <QLineEdit>

void decorateDialogField(QLineEdit *field, bool error, const QString &hint)
{
    const ThemeData &theme = CorvaneTheme::of(field);
    const QColor errorColor = theme.color(ColorRole::schemeError);
    InputDecoration decoration;
    decoration.hintText = hint;
    decoration.border = InputDecoration::Border{
        error ? errorColor : theme.color(ColorRole::signInFieldBorder), 1, 4};
    decoration.focusedBorder =
        InputDecoration::Border{error ? errorColor : theme.color(ColorRole::brandBlue), 2, 4};
    decoration.fillColor = theme.palette().color(QPalette::Base);
    // The text cursor is drawn in the text's colour: both take the theme's cursor colour.
    decoration.textColor = theme.color(ColorRole::cursor);
    decoration.applyTo(field);
    // The typed text in the body's style at the text scale in force, as the hint is.
    const QFont font =
        theme.textTheme.bodyMedium().font(MediaQuery::of(field, false).textScaleFactor());
    if (field->font() != font)
        field->setFont(font);
}
