#pragma once

#include "utils/corvane/not_taken_reason.h"

#include <QObject>
#include <QString>

// One change of the person's that did not stay: `what` is how a notice leads with it, naming
// the item the way the person knows it ("Could not save the change to “Planning”", "Could not
// hold Bo's message in “General”"); `reason` says why.
struct NotTakenChange
{
    QString what;
    NotTakenReason reason = NotTakenReason::refused;
    // Whether `what` names several items ("your answers to 3 invitations"), which the reason
    // then speaks of as "them".
    bool many = false;
};

// Where every change that did not stay is told, whatever area made it (a meeting's save, an
// answer to an invitation, a chat message's hold): the window's notices listen here
// (`NotSavedNotices`), so each refusal reaches the person once, also after the page it was made
// on has closed. Not for a session that ended meanwhile: the sign-in page tells of that.
class NotTakenChanges : public QObject
{
    Q_OBJECT
public:
    static NotTakenChanges &shared();

    // The whole notice: "<what>: <reason>", e.g. "Could not save the change to “Planning”: the
    // service could not be reached".
    static QString text(const NotTakenChange &change);

    void tell(const NotTakenChange &change) { Q_EMIT notTaken(change); }

Q_SIGNALS:
    void notTaken(const NotTakenChange &change);

private:
    using QObject::QObject;
};
