#pragma once

#include "widgets/dialogs/dialog_card.h"

#include <QCoroTask>
#include <QSharedPointer>

class Persona;

// A person's card: "Corvane member" over the person's picture with its online border, the
// nickname (and the full name when it reads differently) and when the person was last online.
// The texts are those of the moment the card opened; the picture follows the person.
class PersonaDialog : public DialogCard
{
    Q_OBJECT
public:
    static constexpr int cardWidth = 400;
    static constexpr int avatarSize = 80;
    static constexpr int avatarColumn = 80;
    static constexpr int columnGap = 12;
    static constexpr double nameFontSize = 20.4;
    static constexpr double smallFontSize = 13.6;

    explicit PersonaDialog(QSharedPointer<Persona> persona, QWidget *parent = nullptr);

    const QSharedPointer<Persona> &persona() const { return m_persona; }
    // The texts shown, top to bottom, left to right.
    QStringList texts() const;

    // As wide as the card may be (the names take the rest of the row), where there is room.
    QSize sizeHint() const override;

private:
    QSharedPointer<Persona> m_persona;
};

// Shows the card of `persona` over the window of `context`; completes when it closes.
QCoro::Task<> showPersonaDialog(QWidget *context, QSharedPointer<Persona> persona);
