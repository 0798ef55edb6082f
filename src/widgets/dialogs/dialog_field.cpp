#include "widgets/dialogs/dialog_field.h"

#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/view/input_decoration.h"

#include <QLineEdit>

void decorateDialogField(QLineEdit *field, bool error, const QString &hint)
{
    const ThemeData &theme = CorvaneTheme::of(field);
    const bool dark = theme.brightness == Brightness::dark;
    const QColor quiet = QColor::fromRgba(dark ? CorvaneColors::signInFieldBorderDark
                                               : CorvaneColors::signInFieldBorder);
    InputDecoration decoration;
    decoration.hintText = hint;
    decoration.border = InputDecoration::Border{error ? theme.colorScheme.error : quiet, 1, 4};
    decoration.focusedBorder = InputDecoration::Border{
        error ? theme.colorScheme.error : QColor::fromRgba(CorvaneColors::brandBlue), 2, 4};
    decoration.fillColor = theme.palette().color(QPalette::Base);
    decoration.textColor = theme.palette().color(QPalette::Text);
    decoration.applyTo(field);
}
