#include "demo_kept_chat.h"

#include "demo_chat.h"
#include "demo_kept_file.h"

#include <algorithm>

namespace {

// A meeting's discussion.
constexpr int demoKeptChatMeeting = 9;

// The fields of a message the client changes (a read, a hold, a question, tags), each with
// the test of its value.
bool demoKeptChatIsHold(const Json &value)
{
    return value.is_number_integer() && value.get<qint64>() >= 0 && value.get<qint64>() <= 3;
}

bool demoKeptChatIsText(const Json &value)
{
    return value.is_string();
}

bool demoKeptChatIsFlag(const Json &value)
{
    return value.is_boolean();
}

struct DemoKeptChatField
{
    const char *name;
    bool (*valid)(const Json &value);
};

constexpr DemoKeptChatField demoKeptChatChanged[] = {
    {"read", demoKeptChatIsFlag},         {"hold", demoKeptChatIsHold},
    {"people_tags", demoKeptChatIsText},  {"public_tags", demoKeptChatIsText},
    {"private_tags", demoKeptChatIsText},
};

bool demoKeptChatIsNumber(const Json &value)
{
    return value.is_number_integer();
}

// What a kept message must hold: the fields a post makes.
constexpr DemoKeptChatField demoKeptChatMessage[] = {
    {"msgId", demoKeptChatIsNumber},     {"poster", demoKeptChatIsNumber},
    {"postDate", demoKeptChatIsNumber},  {"text", demoKeptChatIsText},
    {"system_tags", demoKeptChatIsText}, {"read", demoKeptChatIsFlag},
    {"hold", demoKeptChatIsHold},        {"people_tags", demoKeptChatIsText},
    {"public_tags", demoKeptChatIsText}, {"private_tags", demoKeptChatIsText},
};

bool demoKeptChatChangeIsWhole(const Json &change)
{
    if (!change.is_object() || change.empty())
        return false;
    for (auto it = change.begin(); it != change.end(); ++it) {
        const auto field =
            std::find_if(std::begin(demoKeptChatChanged), std::end(demoKeptChatChanged),
                         [&](const DemoKeptChatField &known) { return it.key() == known.name; });
        if (field == std::end(demoKeptChatChanged) || !field->valid(it.value()))
            return false;
    }
    return true;
}

bool demoKeptChatMessageIsWhole(const Json &message)
{
    if (!message.is_object())
        return false;
    for (const DemoKeptChatField &field : demoKeptChatMessage) {
        if (!message.contains(field.name) || !field.valid(message[field.name]))
            return false;
    }
    return message["msgId"].get<qint64>() > 0;
}

Json *demoKeptChatMessageOf(Json &channel, qint64 id)
{
    for (Json &message : channel["messages"]) {
        if (message["msgId"].get<qint64>() == id)
            return &message;
    }
    return nullptr;
}

} // namespace

DemoKeptChat::DemoKeptChat(DemoChat &chat, const DemoTeam &team, QString path)
    : m_chat(chat), m_path(std::move(path)), m_eventIdOf(team.eventKeys())
{
    for (auto it = m_eventIdOf.begin(); it != m_eventIdOf.end(); ++it)
        m_eventKeyOf.insert(it.value(), it.key());
    // The messages of each demo channel by their text as made (the stand-in's own address
    // not yet put in), numbered from the second of a text on.
    for (const Json &channel : team.channels) {
        MadeChannel made;
        QHash<QString, int> seen;
        for (const Json &message : channel["messages"]) {
            const QString text = fromStd(message.value("text", std::string()));
            const int place = ++seen[text];
            const QString key =
                place == 1 ? text : text + QStringLiteral(" #") + QString::number(place);
            const qint64 id = message["msgId"].get<qint64>();
            made.keyOf.insert(id, key);
            made.idOf.insert(key, id);
            made.made.insert(id, message);
        }
        m_made.insert(channel["uid"].get<qint64>(), std::move(made));
    }
}

bool DemoKeptChat::load()
{
    const std::optional<Json> kept = DemoKeptFile::read(m_path);
    if (!kept)
        return true;
    const Json &file = *kept;
    // Everything is checked before anything is laid over the chat: a damaged file is refused
    // whole, never taken in part.
    if (!file.is_object())
        return false;
    const Json entries = file.value("channels", Json::array());
    if (!entries.is_array())
        return false;
    for (const Json &entry : entries) {
        if (!wellFormed(entry))
            return false;
    }

    for (const Json &entry : entries) {
        const int type = entry["type"].get<int>();
        const bool ofTheWeek = entry.contains("event");
        const qint64 linkId = ofTheWeek
                                  ? m_eventIdOf.value(fromStd(entry["event"].get<std::string>()))
                                  : entry["id"].get<qint64>();
        Json *channel =
            linkId == 0 ? nullptr : m_chat.channelFor(type, linkId, entry.value("uid", qint64(0)));
        if (!channel) {
            // A meeting the client made and deleted since: its discussion goes with it.
            if (type != demoKeptChatMeeting || ofTheWeek)
                m_elsewhere.append(entry);
            continue;
        }
        const qint64 uid = (*channel)["uid"].get<qint64>();
        const auto made = m_made.constFind(uid);
        const Json changes = entry.value("changes", Json::object());
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            const QString key = fromStd(it.key());
            Json *message = made == m_made.cend() || !made->idOf.contains(key)
                                ? nullptr
                                : demoKeptChatMessageOf(*channel, made->idOf.value(key));
            if (!message) {
                Json &unplaced = m_unplaced[uid];
                if (unplaced.is_null())
                    unplaced = Json::object();
                unplaced[it.key()] = it.value();
                continue;
            }
            for (auto field = it.value().begin(); field != it.value().end(); ++field)
                (*message)[field.key()] = field.value();
        }
        for (const Json &message : entry.value("added", Json::array()))
            m_chat.addKept(*channel, message);
    }
    for (const Json &channel : m_chat.channels())
        m_entries.insert(channel["uid"].get<qint64>(), entryOf(channel));
    return true;
}

bool DemoKeptChat::wellFormed(const Json &entry)
{
    if (!entry.is_object() || !entry.value("type", Json()).is_number_integer())
        return false;
    // One of the two names the channel's object.
    if (entry.contains("event") == entry.contains("id"))
        return false;
    if (entry.contains("event") ? !entry["event"].is_string() : !entry["id"].is_number_integer())
        return false;
    if (entry.contains("uid") &&
        (!entry["uid"].is_number_integer() || entry["uid"].get<qint64>() <= 0))
        return false;
    const Json changes = entry.value("changes", Json::object());
    const Json added = entry.value("added", Json::array());
    if (!changes.is_object() || !added.is_array())
        return false;
    for (const Json &change : changes) {
        if (!demoKeptChatChangeIsWhole(change))
            return false;
    }
    for (const Json &message : added) {
        if (!demoKeptChatMessageIsWhole(message))
            return false;
    }
    return true;
}

void DemoKeptChat::changed(qint64 uid)
{
    for (const Json &channel : m_chat.channels()) {
        if (channel["uid"].get<qint64>() == uid)
            m_entries.insert(uid, entryOf(channel));
    }
    write();
}

Json DemoKeptChat::identityOf(const Json &channel) const
{
    const Json type = channel["channelType"];
    const qint64 linkId = channel["linkId"].get<qint64>();
    if (type == demoKeptChatMeeting && m_eventKeyOf.contains(linkId))
        return Json{{"type", type}, {"event", toStd(m_eventKeyOf.value(linkId))}};
    return Json{{"type", type}, {"id", linkId}};
}

Json DemoKeptChat::entryOf(const Json &channel) const
{
    const qint64 uid = channel["uid"].get<qint64>();
    const auto made = m_made.constFind(uid);
    Json changes = m_unplaced.value(uid, Json::object());
    Json added = Json::array();
    for (const Json &message : channel["messages"]) {
        const qint64 id = message["msgId"].get<qint64>();
        if (made == m_made.cend() || !made->made.contains(id)) {
            Json whole = message;
            whole.erase("uid");
            added.push_back(std::move(whole));
            continue;
        }
        const Json &before = made->made.value(id);
        Json change = Json::object();
        for (const DemoKeptChatField &field : demoKeptChatChanged) {
            const Json now = message.value(field.name, Json());
            if (now != before.value(field.name, Json()))
                change[field.name] = now;
        }
        if (!change.empty())
            changes[toStd(made->keyOf.value(id))] = std::move(change);
    }
    if (changes.empty() && added.empty())
        return Json();
    Json entry = identityOf(channel);
    if (made == m_made.cend())
        entry["uid"] = uid;
    if (!changes.empty())
        entry["changes"] = std::move(changes);
    if (!added.empty())
        entry["added"] = std::move(added);
    return entry;
}

void DemoKeptChat::write() const
{
    Json entries = Json::array();
    for (const Json &entry : m_elsewhere)
        entries.push_back(entry);
    for (const Json &channel : m_chat.channels()) {
        const Json entry = m_entries.value(channel["uid"].get<qint64>());
        if (!entry.is_null())
            entries.push_back(entry);
    }
    DemoKeptFile::write(m_path, Json{{"channels", entries}});
}
