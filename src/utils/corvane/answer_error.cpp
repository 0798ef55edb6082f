/*
 * Composes the message from command and problem, and keeps the parts separately.
 */
#include "utils/corvane/answer_error.h"

namespace {

QString answerErrorText(const QString &problem, const QString &command)
{
    return command.isEmpty() ? problem : command + QStringLiteral(": ") + problem;
}

} // namespace

// The base is initialised first, so the message is built before the strings are moved.
AnswerError::AnswerError(QString problem, QString member, QString command)
    : CorvaneException(answerErrorText(problem, command)), m_command(std::move(command)),
      m_member(std::move(member)), m_problem(std::move(problem))
{}
