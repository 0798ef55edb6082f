#pragma once

#include "framework/enum_table.h"
#include "framework/icon_ref.h"
#include "utils/extensions/json.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The kinds of service objects a chat channel can belong to. The value is the number the
// server uses for the kind ("channelType", "type" in chat commands): the position plus one.
// The member's name is the server's word for the kind.
enum class LinkType {
    task = 1,
    project,
    persona,
    projectpersona,
    user,
    revision,
    tasklog,
    chat,
    planner,
    sharedfile,
    vwiki,
    system,
    vault,
    admin,
    event,
    engine,
    tablerecord,
    table,
    systemnote,
    groupchat,
    email,
    syndication,
    chatchange,
    feed,
};

struct LinkTypeInfo
{
    QString label;
    IconRef icon;
};

const EnumTable<LinkType, LinkTypeInfo> &enumTableOf(LinkType);

namespace LinkTypes {

int value(LinkType type);
QString label(LinkType type);

IconRef icon(LinkType type);
// Projects show the chat icon in chat lists; every other kind its own icon.
IconRef chatIcon(LinkType type);

// 25 entries: entry 0 is none, entry n the member of value n.
const std::vector<std::optional<LinkType>> &valueMap();
// Each member under its name.
const QHash<QString, LinkType> &stringMap();

// An integer, or a text holding a whole number, from 1 to 24; anything else gives none.
std::optional<LinkType> fromValue(const Json &value);
std::optional<LinkType> fromValue(qint64 value);
std::optional<LinkType> fromString(const std::optional<QString> &text);
// A value as fromValue reads it, else a text as fromString reads it.
std::optional<LinkType> fromAnything(const Json &value);

} // namespace LinkTypes
