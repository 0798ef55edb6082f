/*
 * Describes each answer state in one shared table, which supplies labels and tells whether an
 * answer is still due or the state is invalid. Numbers are cast on the way out and looked up on
 * the way in.
 */
#include "utils/corvane/actor_state.h"

const EnumTable<ActorState, ActorStateInfo> &enumTableOf(ActorState)
{
    // After the label come awaitsAnswer and isInvalid. Time Change and Iffy count as answers, so
    // they await nothing.
    static const EnumTable<ActorState, ActorStateInfo> table(
        "ActorState", {
                          {ActorState::declined, "declined", {"Declined", false, false}},
                          {ActorState::unknownMoved, "unknownMoved", {"Moved", true, false}},
                          {ActorState::email, "email", {"Email", true, false}},
                          {ActorState::unknown, "unknown", {"Unknown", true, false}},
                          {ActorState::timeChange, "timeChange", {"Time Change", false, false}},
                          {ActorState::iffy, "iffy", {"Iffy", false, false}},
                          {ActorState::attending, "attending", {"Attending", false, false}},
                          {ActorState::error, "error", {"Invalid Actor State", false, true}},
                      });
    return table;
}

namespace ActorStates {

int value(ActorState state)
{
    return static_cast<int>(state);
}

QString label(ActorState state)
{
    return QString::fromLatin1(enumTable<ActorState>().info(state).label);
}

bool awaitsAnswer(ActorState state)
{
    return enumTable<ActorState>().info(state).awaitsAnswer;
}

bool isInvalid(ActorState state)
{
    return enumTable<ActorState>().info(state).isInvalid;
}

ActorState fromValue(qint64 number)
{
    // Here unknown is an ordinary state, 25: an unlisted number such as 60 becomes a valid state
    // that awaits an answer.
    return enumTable<ActorState>().fromValue(number).value_or(ActorState::unknown);
}

} // namespace ActorStates
