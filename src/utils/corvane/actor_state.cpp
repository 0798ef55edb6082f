#include "utils/corvane/actor_state.h"

#include <QHash>

namespace {

struct ActorStateInfo
{
    ActorState state;
    const char *code;
    const char *label;
    bool awaitsAnswer;
    bool isInvalid;
};

const std::vector<ActorStateInfo> &actorStateInfos()
{
    static const std::vector<ActorStateInfo> table{
        {ActorState::declined, "declined", "Declined", false, false},
        {ActorState::unknownMoved, "unknownMoved", "Moved", true, false},
        {ActorState::email, "email", "Email", true, false},
        {ActorState::unknown, "unknown", "Unknown", true, false},
        {ActorState::timeChange, "timeChange", "Time Change", false, false},
        {ActorState::iffy, "iffy", "Iffy", false, false},
        {ActorState::attending, "attending", "Attending", false, false},
        {ActorState::error, "error", "Invalid Actor State", false, true},
    };
    return table;
}

const ActorStateInfo &info(ActorState state)
{
    for (const auto &entry : actorStateInfos()) {
        if (entry.state == state)
            return entry;
    }
    return actorStateInfos().back(); // unreachable for a declared member
}

} // namespace

namespace ActorStates {

const QList<ActorState> &all()
{
    static const QList<ActorState> members = [] {
        QList<ActorState> list;
        for (const auto &entry : actorStateInfos())
            list.append(entry.state);
        return list;
    }();
    return members;
}

int value(ActorState state)
{
    return static_cast<int>(state);
}
QString code(ActorState state)
{
    return QLatin1String(info(state).code);
}
QString label(ActorState state)
{
    return QLatin1String(info(state).label);
}
bool awaitsAnswer(ActorState state)
{
    return info(state).awaitsAnswer;
}
bool isInvalid(ActorState state)
{
    return info(state).isInvalid;
}
QString toString(ActorState state)
{
    return QStringLiteral("ActorState.") + code(state);
}

ActorState fromValue(qint64 number)
{
    static const QHash<qint64, ActorState> fromValueMap = [] {
        QHash<qint64, ActorState> map;
        for (const auto &entry : actorStateInfos())
            map.insert(static_cast<int>(entry.state), entry.state);
        return map;
    }();
    return fromValueMap.value(number, ActorState::unknown);
}

} // namespace ActorStates
