/*
 * Asks for an e-mail address and turns it into a shared person record through a server lookup.
 * Typing and "Add" both pass through the same field check, which stores the error to show and then
 * redraws the field and its error line from it. What that check answers depends on a state that
 * "Add" switches on and a failed lookup switches back. The lookup is a coroutine that may outlive
 * the dialog, so it asks a lifeline guard before touching members, and a successful answer closes
 * the dialog with the person as its result.
 */
#include "widgets/dialogs/invite_by_email.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "utils/corvane/corvane_exception.h"
#include "utils/corvane/people_commands.h"
#include "utils/corvane/persona.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/custom_dialog.h"
#include "widgets/dialogs/dialog_field.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/text/styled_text.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The address pattern: a local part of lower-case atoms or a quoted string, "@", and a domain
// of lower-case labels or an address literal. Case-sensitive and not anchored.
const QRegularExpression &inviteEmailPattern()
{
    // Built on the first call and shared afterwards; the adjacent literals join into one pattern.
    static const QRegularExpression pattern(QStringLiteral(
        R"re((?:[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*)re"
        R"re(|"(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21\x23-\x5b\x5d-\x7f])re"
        R"re(|\\[\x01-\x09\x0b\x0c\x0e-\x7f])*"))re"
        R"re(@)re"
        R"re((?:(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?)re"
        R"re(|\[(?:(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\.){3})re"
        R"re((?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])re"
        R"re(|[a-z0-9-]*[a-z0-9]:(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21-\x7f])re"
        R"re(|\\[\x01-\x09\x0b\x0c\x0e-\x7f])+)\]))re"));
    return pattern;
}

const QString &inviteInvalidText()
{
    static const QString text = QStringLiteral("Enter a valid email address");
    return text;
}

const QString &inviteFailedText()
{
    static const QString text = QStringLiteral("Unable to add this email");
    return text;
}

constexpr double kInviteErrorFontSize = 12;
constexpr int kInviteFieldHeight = 40;

} // namespace

bool validEmail(const QString &value)
{
    return value.isEmpty() || inviteEmailPattern().match(value).hasMatch();
}

InviteByEmailDialog::InviteByEmailDialog(QWidget *parent) : WatchingWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new StyledText(QStringLiteral("Invite by email")));

    // The field with room for one line of error below it, shown or not, so that the buttons
    // stay where they are; taller than `fieldBoxHeight` when the text is larger.
    auto *fieldBox = new QWidget;
    // The top margin of 8, the field's 40 and the spacing of 4 make 52, which leaves 18 of the 70
    // for the error line.
    fieldBox->setMinimumHeight(fieldBoxHeight);
    fieldBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *fieldColumn = new QVBoxLayout(fieldBox);
    fieldColumn->setContentsMargins(0, 8, 0, 0);
    fieldColumn->setSpacing(4);
    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("email"));
    m_field->setAccessibleName(QStringLiteral("Email address"));
    m_field->setMinimumHeight(kInviteFieldHeight);
    m_field->setTextMargins(8, 0, 4, 0);
    fieldColumn->addWidget(m_field);
    TextStyle small;
    small.fontSize = kInviteErrorFontSize;
    m_error = new StyledText(QString(), small);
    m_error->setObjectName(QStringLiteral("emailError"));
    m_error->setContentsMargins(8, 0, 0, 0);
    // A hidden widget normally gives up its place in the layout. The policy read here is a copy,
    // so it has to be set back after the change.
    QSizePolicy keepRoom = m_error->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_error->setSizePolicy(keepRoom);
    m_error->hide();
    fieldColumn->addWidget(m_error);
    fieldColumn->addStretch(1);
    column->addWidget(fieldBox);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(0);
    actions->addStretch(1);
    m_cancel = TextButton::text(QStringLiteral("Cancel"), [this] { DialogHost::close(this); });
    actions->addWidget(m_cancel, 0, Qt::AlignVCenter);
    actions->addSpacing(buttonGap);
    m_add = button(QStringLiteral("Add"), [this] { add(); });
    actions->addWidget(m_add, 0, Qt::AlignVCenter);
    column->addLayout(actions);

    // The form checks its field at every change the user makes.
    connect(m_field, &QLineEdit::textEdited, this, [this] { validateField(); });
    // Enter takes the same path as the button, so it also turns on the checking of every change.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { add(); });
}

InviteByEmailDialog::~InviteByEmailDialog()
{
    // A lookup still waiting for its answer then finds its guard ended and leaves this object
    // alone.
    m_lifeline.end();
}

std::optional<QString> InviteByEmailDialog::validateEmail(const QString &value)
{
    m_email = value;
    // In the `initial` state the kept error stays untouched, which is how the failed-lookup
    // message survives further typing.
    if (m_emailState == EmailState::constant)
        m_errorText = validEmail(value) ? std::nullopt : std::optional(inviteInvalidText());
    return m_errorText;
}

void InviteByEmailDialog::validateField()
{
    m_shownError = validateEmail(m_field->text());
    refresh();
}

void InviteByEmailDialog::add()
{
    // Must come before the check: in the `initial` state that would answer the error kept from a
    // failed lookup, and a second try would stop at the return below.
    m_emailState = EmailState::constant;
    validateField();
    if (m_shownError)
        return;
    detached(lookup(m_email), QStringLiteral("Looking up an invited address"));
}

// Takes the address by value, because `m_email` follows the field while the coroutine waits.
QCoro::Task<> InviteByEmailDialog::lookup(QString email)
{
    // Taken before the first suspension, while the dialog surely exists.
    const auto alive = m_lifeline.guard();
    QSharedPointer<Persona> found;
    try {
        Json answer = co_await PeopleCommands::lookup(email);
        // The person joins the shared people whatever became of the dialog meanwhile (closed,
        // or closed by an earlier answer): a later answer still updates them.
        found = recordPerson(std::move(answer));
    } catch (const std::exception &error) {
        if (!alive)
            co_return;
        Log::note(QStringLiteral("Invitation lookup failed: ") + QString::fromUtf8(error.what()));
        // Text and state are both set before the check runs; in the `constant` state it would
        // replace this message with its own verdict on the address.
        m_errorText = inviteFailedText();
        m_emailState = EmailState::initial;
        validateField();
        co_return;
    }
    // A dialog that has closed (answered, cancelled or dismissed) answers nothing more.
    if (alive && DialogHost::isOpen(this))
        DialogHost::close(this, QVariant::fromValue(found));
}

QSharedPointer<Persona> InviteByEmailDialog::recordPerson(Json answer)
{
    // An answer that is not an object holds no such key either, so it also ends here, and the
    // lookup's handler reports it as a failure.
    if (!answer.contains("personaid"))
        throw CorvaneException(QStringLiteral("persona.lookup answered no person record"));
    answer["ts"] = QDateTime::currentMSecsSinceEpoch();
    QSharedPointer<Persona> found = Persona::shared(answer["personaid"], answer);
    const Json nickname = answer.value("nickname", Json());
    // The data is loaded when the nickname is missing, not a string or different from the person's
    // name; an equal name skips it. The type test comes first because reading a non-string as a
    // string throws.
    if (!nickname.is_string() || found->name() != fromStd(nickname.get<std::string>()))
        found->loadData(answer, true);
    return found;
}

void InviteByEmailDialog::refresh()
{
    decorateDialogField(m_field, m_shownError.has_value(), QStringLiteral("Email address"));
    // Starts from the label's own style, so only the colour changes, taken anew from the theme at
    // each refresh, and the small font size stays.
    TextStyle small = m_error->textStyle();
    small.color = CorvaneTheme::of(this).color(ColorRole::schemeError);
    m_error->setTextStyle(small);
    // While hidden it measures a line of the same text style.
    m_error->setText(m_shownError.value_or(inviteInvalidText()));
    m_error->setVisible(m_shownError.has_value());
}

QCoro::Task<QSharedPointer<Persona>> showInviteByEmailDialog(QWidget *context)
{
    CustomDialog::Options options;
    options.width = InviteByEmailDialog::dialogWidth;
    auto *dialog = new CustomDialog(new InviteByEmailDialog, options);
    const std::optional<QSharedPointer<Persona>> found =
        co_await showDialog<QSharedPointer<Persona>>(context, dialog);
    // A dialog closed without a value leaves the optional empty, which becomes a null pointer
    // here.
    co_return found.value_or(nullptr);
}
