/*
 * Ties the kinds of a person to their names and numeric codes through one shared table.
 */
#include "utils/corvane/persona_type.h"

const EnumTable<PersonaType> &enumTableOf(PersonaType)
{
    // Built on the first call and shared afterwards. The entries must stand in the order of the
    // enum: value() casts the enum, while fromValue() counts positions here, so code 3 and
    // `invite` have to meet.
    static const EnumTable<PersonaType> table("PersonaType",
                                              {
                                                  {PersonaType::unknown, "unknown"},
                                                  {PersonaType::standard, "standard"},
                                                  {PersonaType::agent, "agent"},
                                                  {PersonaType::invite, "invite"},
                                                  {PersonaType::left, "left"},
                                                  {PersonaType::declined, "declined"},
                                                  {PersonaType::merged, "merged"},
                                                  {PersonaType::deleted, "deleted"},
                                                  {PersonaType::email, "email"},
                                              });
    return table;
}

namespace PersonaTypes {

const QList<PersonaType> &valueMap()
{
    return enumTable<PersonaType>().all();
}

int value(PersonaType type)
{
    return static_cast<int>(type);
}

PersonaType fromValue(qint64 code)
{
    // A code outside the table gives no member and becomes `unknown`, so 9 reads the same as 0.
    return enumTable<PersonaType>().fromIndex(code).value_or(PersonaType::unknown);
}

} // namespace PersonaTypes
