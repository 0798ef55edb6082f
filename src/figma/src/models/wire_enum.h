#pragma once

#include "figma/src/models/read_error.h"
#include "framework/enum_table.h"
#include "utils/extensions/json.h"

#include <QStringList>

#include <optional>
#include <string_view>

// The design service writes every enumeration as a fixed text, its wire string. Each enumeration
// is an EnumTable whose Info column is that text, declared beside it as
//
//     const WireTable<PaintType> &enumTableOf(PaintType);
//
// The member's name is the system's own (`enumName`: "solid"), its text form the qualified one
// (`enumQualified`: "PaintType.solid"), its wire string "SOLID". The functions below read and
// write wire strings for every enumeration alike.
namespace figma {

struct WireInfo
{
    const char *wire;
};

template <typename E> using WireTable = EnumTable<E, WireInfo>;

template <typename E> QString wireString(E member)
{
    return QString::fromLatin1(enumTable<E>().info(member).wire);
}

// The member whose wire string is exactly `text` (case matters), if any.
template <typename E> std::optional<E> fromWire(std::string_view text)
{
    return enumTable<E>().find([text](const auto &row) { return text == row.info.wire; });
}

template <typename E> QStringList wireStrings()
{
    QStringList wires;
    for (const auto &row : enumTable<E>().rows())
        wires.append(QString::fromLatin1(row.info.wire));
    return wires;
}

// The failure for a value that is none of `wires`: "`<value>` is not one of the supported
// values: " and the wire strings in table order joined by ", ". A text appears as it is, any
// other value as its JSON text.
ReadError notOneOfError(const Json &value, const QStringList &wires);

// A member's value: null gives none, a wire string its member; anything else fails.
template <typename E> std::optional<E> decodeWire(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_string()) {
        if (const auto member = fromWire<E>(value.template get_ref<const std::string &>()))
            return member;
    }
    throw notOneOfError(value, wireStrings<E>());
}

// A member name, which must always match (names are never null).
template <typename E> E decodeWireName(const std::string &name)
{
    if (const auto member = fromWire<E>(name))
        return *member;
    throw notOneOfError(Json(name), wireStrings<E>());
}

template <typename E> Json encodeWire(std::optional<E> member)
{
    if (!member)
        return nullptr;
    return enumTable<E>().info(*member).wire;
}

} // namespace figma
