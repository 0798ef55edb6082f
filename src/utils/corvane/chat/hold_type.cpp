/*
 * Describes the hold states and converts between them and the server's numbers. The table's order
 * is the order of offering and differs from the numeric order, so `valueMap` re-sorts the members
 * by value, and `fromValue` uses that list for answers from the server.
 */
#include "utils/corvane/chat/hold_type.h"

#include "utils/corvane/answer_error.h"
#include <stdexcept>

namespace {

HoldTypeInfo holdInfo(const char *label, const char *member)
{
    return {QLatin1String(label), {QStringLiteral("IconsLarge"), QLatin1String(member)}};
}

} // namespace

const EnumTable<HoldType, HoldTypeInfo> &enumTableOf(HoldType)
{
    static const EnumTable<HoldType, HoldTypeInfo> table(
        "HoldType", {
                        {HoldType::cold, "cold", holdInfo("Cold", "cold")},
                        {HoldType::simmer, "simmer", holdInfo("Simmer", "summerFlame")},
                        {HoldType::warm, "warm", holdInfo("Warm", "warmFlame")},
                        {HoldType::hot, "hot", holdInfo("Hot", "colorFlame")},
                    });
    return table;
}

namespace HoldTypes {

int st(HoldType hold)
{
    return static_cast<int>(hold);
}

QString label(HoldType hold)
{
    return enumTable<HoldType>().info(hold).label;
}

IconRef icon(HoldType hold)
{
    const IconRef &icon = enumTable<HoldType>().info(hold).icon;
    if (icon.isNull())
        return {QStringLiteral("IconsLarge"), QStringLiteral("fullScreen")};
    return icon;
}

// The table yields values 0, 3, 2, 1, and each member is put at its own index, giving cold, hot,
// warm, simmer. The size 4 must stay above the largest member value, or the write goes out of
// range.
const QList<HoldType> &valueMap()
{
    static const QList<HoldType> map = [] {
        QList<HoldType> byValue(4, HoldType::cold);
        for (HoldType hold : enumTable<HoldType>().all())
            byValue[st(hold)] = hold;
        return byValue;
    }();
    return map;
}

HoldType fromValue(const Json &value)
{
    // Starting at -1 sends null, fractions and other kinds of value to the range check below,
    // which answers `cold`.
    qint64 number = -1;
    if (value.is_number_integer()) {
        number = value.get<qint64>();
    } else if (value.is_string()) {
        bool ok = false;
        // Blanks around the digits are accepted: " 2 " gives `warm`, "7" falls to `cold`, and "2x"
        // throws.
        number = fromStd(value.get<std::string>()).trimmed().toLongLong(&ok);
        if (!ok)
            throw AnswerError(QStringLiteral("HoldType: \"%1\" is not a number")
                                  .arg(fromStd(value.get<std::string>())));
    }
    if (number < 0 || number >= valueMap().size())
        return HoldType::cold;
    return valueMap().at(qsizetype(number));
}

} // namespace HoldTypes
