#include "utils/corvane/persona_type.h"

namespace PersonaTypes {

const QList<PersonaType> &valueMap()
{
    static const QList<PersonaType> members{
        PersonaType::unknown, PersonaType::standard, PersonaType::agent,
        PersonaType::invite,  PersonaType::left,     PersonaType::declined,
        PersonaType::merged,  PersonaType::deleted,  PersonaType::email,
    };
    return members;
}

int value(PersonaType type)
{
    return static_cast<int>(type);
}

QString name(PersonaType type)
{
    static const char *const names[] = {"unknown",  "standard", "agent",   "invite", "left",
                                        "declined", "merged",   "deleted", "email"};
    return QLatin1String(names[value(type)]);
}

QString toString(PersonaType type)
{
    return QStringLiteral("PersonaType.") + name(type);
}

PersonaType fromValue(qint64 code)
{
    const auto &members = valueMap();
    return code < 0 || code >= members.size() ? PersonaType::unknown
                                              : members[static_cast<qsizetype>(code)];
}

} // namespace PersonaTypes
