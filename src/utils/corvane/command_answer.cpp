/*
 * Checks a command's answer member by member and turns a value of the wrong kind into an
 * AnswerError that carries the command's name. The list and integer readers look members up
 * through `member`, so a missing member and a null one both come out as none. The answer is held
 * by reference and must outlive the object.
 */
#include "utils/corvane/command_answer.h"

#include <cmath>

namespace {

QString memberName(std::string_view key)
{
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

} // namespace

const Json &CommandAnswer::object(const QString &problem) const
{
    if (!m_answer.is_object())
        throw error(problem.isEmpty() ? QStringLiteral("the answer is not a map") : problem);
    return m_answer;
}

const Json &CommandAnswer::member(std::string_view key) const
{
    return jsonMemberOrNull(m_answer, key);
}

bool CommandAnswer::optionalListPresent(std::string_view key) const
{
    const Json &value = member(key);
    if (value.is_null())
        return false;
    if (!value.is_array())
        throw error(QStringLiteral("\"%1\" is not a list").arg(memberName(key)), key);
    return true;
}

std::optional<Json> CommandAnswer::optionalList(std::string_view key) const
{
    if (!optionalListPresent(key))
        return std::nullopt;
    return member(key);
}

std::optional<Json> CommandAnswer::takeOptionalList(std::string_view key, Json &answer) const
{
    Q_ASSERT(&answer == &m_answer);
    if (!optionalListPresent(key))
        return std::nullopt;
    // The moved-from member stays in the map as null, so a second take of the same key gives none.
    return std::move(answer[std::string(key)]);
}

std::optional<qint64> CommandAnswer::optionalInteger(std::string_view key) const
{
    const Json &value = member(key);
    if (value.is_null())
        return std::nullopt;
    if (value.is_number_integer())
        return value.get<qint64>();
    // Cut toward zero: 2.9 gives 2 and -2.9 gives -2. NaN and infinity fall through to the error.
    if (value.is_number_float() && std::isfinite(value.get<double>()))
        return static_cast<qint64>(std::trunc(value.get<double>()));
    throw error(QStringLiteral("\"%1\" is not a number").arg(memberName(key)), key);
}

AnswerError CommandAnswer::error(const QString &problem, std::string_view member) const
{
    return AnswerError(problem, memberName(member), m_command);
}
