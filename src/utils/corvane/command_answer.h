#pragma once

#include "utils/corvane/answer_error.h"
#include "utils/extensions/json.h"

#include <QString>

#include <optional>
#include <string_view>

// How the command fronts read an answer: each check throws an AnswerError that names the
// command and the member that is wrong, so the fronts state what they expect and nothing more.
class CommandAnswer
{
public:
    CommandAnswer(QString command, const Json &answer)
        : m_command(std::move(command)), m_answer(answer)
    {}

    const QString &command() const { return m_command; }
    const Json &json() const { return m_answer; }

    // The answer, which must be a map ("the answer is not a map", or `problem`).
    const Json &object(const QString &problem = {}) const;
    // A member of a map answer as it stands; null when the answer is no map or lacks it.
    const Json &member(std::string_view key) const;
    // A member that is a list when present: the list, or none when it is missing or null.
    std::optional<Json> optionalList(std::string_view key) const;
    // The same moved out of `answer`, the answer read here, rather than copied: an answer's
    // list may hold tens of thousands of records.
    std::optional<Json> takeOptionalList(std::string_view key, Json &answer) const;
    // A whole number; none when missing or null (a fraction is cut to a whole one).
    std::optional<qint64> optionalInteger(std::string_view key) const;

    // An error about this answer (about `member` when given).
    AnswerError error(const QString &problem, std::string_view member = {}) const;

private:
    // Whether the member is a list; false when it is missing or null. Throws for another value.
    bool optionalListPresent(std::string_view key) const;

    QString m_command;
    const Json &m_answer;
};
