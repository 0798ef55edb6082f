/*
 * Holds the facts about each involvement in one table, from which the label and the yes/no
 * questions are answered. Numbers convert both ways: value() casts the enum, and fromValue()
 * searches the table.
 */
#include "utils/corvane/actor_involvement.h"

// The argument goes unused; its type alone selects this overload.
const EnumTable<ActorInvolvement, ActorInvolvementInfo> &enumTableOf(ActorInvolvement)
{
    using I = ActorInvolvement;
    // Built on the first call and shared afterwards. After the label come takesPart, mayEdit and
    // isInvalid: a coordinator takes part but may not edit, a head does both.
    static const EnumTable<ActorInvolvement, ActorInvolvementInfo> table(
        "ActorInvolvement",
        {
            {I::view, "view", {"Viewer", false, false, false}},
            {I::watch, "watch", {"Watcher", false, false, false}},
            {I::coordinator, "coordinator", {"Coordinator", true, false, false}},
            {I::optional, "optional", {"Optional", true, false, false}},
            {I::required, "required", {"Required", true, true, false}},
            {I::head, "head", {"Head", true, true, false}},
            {I::error, "error", {"Invalid Actor Involvement", false, false, true}},
            {I::unknown, "unknown", {"Unknown", false, false, true}},
        });
    return table;
}

namespace ActorInvolvements {

int value(ActorInvolvement involvement)
{
    return static_cast<int>(involvement);
}

QString label(ActorInvolvement involvement)
{
    return QString::fromLatin1(enumTable<ActorInvolvement>().info(involvement).label);
}

bool takesPart(ActorInvolvement involvement)
{
    return enumTable<ActorInvolvement>().info(involvement).takesPart;
}

bool mayEdit(ActorInvolvement involvement)
{
    return enumTable<ActorInvolvement>().info(involvement).mayEdit;
}

bool isInvalid(ActorInvolvement involvement)
{
    return enumTable<ActorInvolvement>().info(involvement).isInvalid;
}

ActorInvolvement fromValue(qint64 number)
{
    // 75 gives required, while 60 gives unknown, whose value is -2, so the number received is lost
    // and isInvalid() holds.
    return enumTable<ActorInvolvement>().fromValue(number).value_or(ActorInvolvement::unknown);
}

} // namespace ActorInvolvements
