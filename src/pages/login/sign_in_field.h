#pragma once

class QColor;
class QIcon;
class QLineEdit;
class ThemeData;

// Dresses a plain e-mail or password line edit of a sign-in form (the client's own forms use
// `FloatingLabelField`, whose label stays; a developer tool keeps the plain field): thin border
// in the form's colour, brand-blue when focused, the theme's text colours and the field's
// object name as its hint. Called again on every theme change: a style sheet
// keeps the palette it was set with.
void decorateSignInField(QLineEdit *field, const ThemeData &theme);

// The eye at the end of a password field: open while the password shows, crossed out while it
// is hidden, in the colour of the field's text.
QIcon signInEyeIcon(bool crossed, const QColor &color, double devicePixelRatio);
