#pragma once

class QLineEdit;
class QString;

// The toolkit's clear button of a line edit (shown while the field holds text), named for
// assistive technology: on its own it is an unnamed button, which a screen reader can only call
// "button".
class ClearButton
{
public:
    static void enable(QLineEdit *field, const QString &accessibleName);
};
