#pragma once

#include "utils/corvane/corvane_exception.h"

#include <QString>

// An answer of the service, or a record the client kept from one, that does not have the shape
// the client reads. It names the command that answered (empty for a record read on its own,
// which does not know where it came from), the member that was wrong (empty for the answer as a
// whole) and what was wrong. The message is what was wrong, after "<command>: " when the command
// is known, so a log line tells which answer to look at.
class AnswerError : public CorvaneException
{
public:
    explicit AnswerError(QString problem, QString member = {}, QString command = {});

    const QString &command() const { return m_command; }
    const QString &member() const { return m_member; }
    const QString &problem() const { return m_problem; }

private:
    QString m_command;
    QString m_member;
    QString m_problem;
};
