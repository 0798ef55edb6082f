#pragma once

#include "framework/lifeline.h"
#include "utils/extensions/json.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QSharedPointer>
#include <QString>

#include <optional>

class Persona;
class QLineEdit;
class RaisedButton;
class StyledText;
class TextButton;

// Whether `value` holds an e-mail address: the empty text does (the server decides about it),
// and so does any text in which an address stands somewhere; letters must be lower case,
// except around the address (so "John@x.com" passes on its "ohn@x.com", "john@X.com" fails).
bool validEmail(const QString &value);

// Asks for an e-mail address, looks it up on the server ("persona.lookup") and closes with the
// person found. Nothing is checked while the user first types; "Add" checks the address, and
// from then on every change is checked at once ("Enter a valid email address"). A failed
// lookup shows "Unable to add this email" whatever is typed, until the next "Add". An answer
// that arrives after the dialog closed still takes the person into the shared people (a later
// answer updates them) but answers nothing.
class InviteByEmailDialog : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int dialogWidth = 400;
    // The least height of the field with its error line (at text scale 1).
    static constexpr int fieldBoxHeight = 70;
    static constexpr int buttonGap = 16;

    // `initial`: the check answers the error kept from the last lookup (none at first);
    // `constant`: every check looks at the address.
    enum class EmailState { initial, constant };

    explicit InviteByEmailDialog(QWidget *parent = nullptr);
    ~InviteByEmailDialog() override;

    // The check of the field: notes `value` as the address and answers the error to show.
    std::optional<QString> validateEmail(const QString &value);
    // Checks the address and, when it passes, looks it up.
    void add();

    QLineEdit *field() const { return m_field; }
    StyledText *errorLabel() const { return m_error; }
    TextButton *cancelButton() const { return m_cancel; }
    RaisedButton *addButton() const { return m_add; }
    // The error shown under the field, none when none is shown.
    std::optional<QString> shownError() const { return m_shownError; }
    EmailState emailState() const { return m_emailState; }
    const QString &email() const { return m_email; }

protected:
    void refresh() override;

private:
    void validateField();
    QCoro::Task<> lookup(QString email);
    // Takes a lookup's answer into the shared people; throws on an answer without a person.
    static QSharedPointer<Persona> recordPerson(Json answer);

    std::optional<QString> m_errorText;
    std::optional<QString> m_shownError;
    QString m_email;
    EmailState m_emailState = EmailState::initial;
    QLineEdit *m_field = nullptr;
    StyledText *m_error = nullptr;
    TextButton *m_cancel = nullptr;
    RaisedButton *m_add = nullptr;
    Lifeline m_lifeline; // last: ends before the other members go
};

// Shows the invitation over the window of `context`; completes with the person found, or null
// when the dialog was cancelled or dismissed.
QCoro::Task<QSharedPointer<Persona>> showInviteByEmailDialog(QWidget *context);
