#include "utils/corvane/actor_involvement.h"

#include <QHash>

namespace {

struct InvolvementInfo
{
    ActorInvolvement involvement;
    const char *code;
    const char *label;
    bool takesPart;
    bool mayEdit;
    bool isInvalid;
};

const std::vector<InvolvementInfo> &involvementInfos()
{
    static const std::vector<InvolvementInfo> table{
        {ActorInvolvement::view, "view", "Viewer", false, false, false},
        {ActorInvolvement::watch, "watch", "Watcher", false, false, false},
        {ActorInvolvement::coordinator, "coordinator", "Coordinator", true, false, false},
        {ActorInvolvement::optional, "optional", "Optional", true, false, false},
        {ActorInvolvement::required, "required", "Required", true, true, false},
        {ActorInvolvement::head, "head", "Head", true, true, false},
        {ActorInvolvement::error, "error", "Invalid Actor Involvement", false, false, true},
        {ActorInvolvement::unknown, "unknown", "Unknown", false, false, true},
    };
    return table;
}

const InvolvementInfo &info(ActorInvolvement involvement)
{
    for (const auto &entry : involvementInfos()) {
        if (entry.involvement == involvement)
            return entry;
    }
    return involvementInfos().back(); // unreachable for a declared member
}

} // namespace

namespace ActorInvolvements {

const QList<ActorInvolvement> &all()
{
    static const QList<ActorInvolvement> members = [] {
        QList<ActorInvolvement> list;
        for (const auto &entry : involvementInfos())
            list.append(entry.involvement);
        return list;
    }();
    return members;
}

int value(ActorInvolvement involvement)
{
    return static_cast<int>(involvement);
}
QString code(ActorInvolvement involvement)
{
    return QLatin1String(info(involvement).code);
}
QString label(ActorInvolvement involvement)
{
    return QLatin1String(info(involvement).label);
}
bool takesPart(ActorInvolvement involvement)
{
    return info(involvement).takesPart;
}
bool mayEdit(ActorInvolvement involvement)
{
    return info(involvement).mayEdit;
}
bool isInvalid(ActorInvolvement involvement)
{
    return info(involvement).isInvalid;
}

QString toString(ActorInvolvement involvement)
{
    return QStringLiteral("ActorInvolvement.") + code(involvement);
}

ActorInvolvement fromValue(qint64 number)
{
    static const QHash<qint64, ActorInvolvement> fromValueMap = [] {
        QHash<qint64, ActorInvolvement> map;
        for (const auto &entry : involvementInfos())
            map.insert(static_cast<int>(entry.involvement), entry.involvement);
        return map;
    }();
    return fromValueMap.value(number, ActorInvolvement::unknown);
}

} // namespace ActorInvolvements
