#pragma once

class QLineEdit;
class QString;
class QWidget;

// Dresses a text field of the small dialogs in the theme in force where `field` stands: a thin
// border (the error colour while `error`), the brand blue while focused, the theme's fill and
// text. Called again at every theme change: a style sheet keeps the palette it was set with.
void decorateDialogField(QLineEdit *field, bool error, const QString &hint);
