/*
 * Keeps a chat's messages across runs by storing differences from the demo as made, plus the posts
 * added to it. The constructor records the demo channels' messages as a baseline, so it has to see
 * the team's data as made. Loading checks the file, lays its entries over the chat and then caches
 * one entry per channel. A later change recomputes the entry of its own channel and rewrites the
 * file from that cache. What finds no place in this run is carried along and written back, apart
 * from the discussion of a client-made meeting that is gone.
 */
#include "demo_kept_chat.h"

#include "demo_chat.h"
#include "demo_kept_file.h"
#include "demo_kept_record.h"

#include <limits>

namespace {

using Kind = DemoKeptField::Kind;

// A meeting's discussion.
constexpr int demoKeptChatMeeting = 9;

// The fields of a message the client changes (a read, a hold, a question, tags), each with
// what its value must be.
constexpr DemoKeptField demoKeptChatChanged[] = {
    {"read", Kind::flag},        {"hold", Kind::number, false, 0, 3}, {"people_tags", Kind::text},
    {"public_tags", Kind::text}, {"private_tags", Kind::text},
};

// What a kept message must hold: the fields a post makes, which the chat's answers use and the
// client reads.
constexpr DemoKeptField demoKeptChatMessage[] = {
    {"msgId", Kind::number, true, 1, DemoKeptRecord::largestId},
    {"poster", Kind::number, true, 1, DemoKeptRecord::largestId},
    {"postDate", Kind::time, true},
    {"text", Kind::text, true},
    {"system_tags", Kind::text, true},
    {"read", Kind::flag, true},
    {"hold", Kind::number, true, 0, 3},
    {"people_tags", Kind::text, true},
    {"public_tags", Kind::text, true},
    {"private_tags", Kind::text, true},
};

// An entry of the file: a channel by its object (its kind a link type, which the chat holds
// as an int), with its changes and posts.
constexpr DemoKeptField demoKeptChatEntry[] = {
    {"type", Kind::number, true, 1, std::numeric_limits<int>::max()},
    {"event", Kind::text},
    {"id", Kind::number, false, 1, DemoKeptRecord::largestId},
    {"uid", Kind::number, false, 1, DemoKeptRecord::largestId},
    {"changes", Kind::map},
    {"added", Kind::list},
};

// The top level of the file. A file without "channels" reads as an empty list.
constexpr DemoKeptField demoKeptChatFile[] = {
    {"channels", Kind::list},
};

// Gives a pointer into the channel's own array, so writing through it changes the chat itself. It
// must not be held while messages are added, which can move the array's elements.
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
    // The reverse map lets identityOf() go from a channel's link to the event key that load()
    // looks up again.
    for (auto it = m_eventIdOf.begin(); it != m_eventIdOf.end(); ++it)
        m_eventKeyOf.insert(it.value(), it.key());
    // The messages of each demo channel by their text as made (the stand-in's own address
    // not yet put in), numbered from the second of a text on.
    for (const Json &channel : team.channels) {
        MadeChannel made;
        QHash<QString, int> seen;
        for (const Json &message : channel["messages"]) {
            const QString text = fromStd(message.value("text", std::string()));
            // Three messages with the text "ok" get the keys "ok", "ok #2" and "ok #3". Keys rest
            // on text and order rather than on msgId, so rewording a demo message or reordering
            // equal texts changes which message a kept change lands on.
            const int place = ++seen[text];
            const QString key =
                place == 1 ? text : text + QStringLiteral(" #") + QString::number(place);
            const qint64 id = message["msgId"].get<qint64>();
            made.keyOf.insert(id, key);
            made.idOf.insert(key, id);
            // The whole message is stored as the baseline entryOf() compares against.
            made.made.insert(id, message);
        }
        m_made.insert(channel["uid"].get<qint64>(), std::move(made));
    }
}

void DemoKeptChat::load()
{
    const std::optional<Json> kept = DemoKeptFile::read(m_path);
    if (!kept)
        return;
    const Json &file = *kept;
    // Everything is checked before anything is laid over the chat: a damaged file is refused
    // whole, never taken in part.
    DemoKeptRecord::check(file, demoKeptChatFile, DemoKeptRecord::Others::refused,
                          QStringLiteral("the file"));
    const Json entries = file.value("channels", Json::array());
    for (size_t i = 0; i < entries.size(); ++i)
        checkEntry(entries[i], QStringLiteral("channel entry %1").arg(i + 1));

    for (const Json &entry : entries) {
        // The check has bounded the type to 1 up to the largest int, so nothing is lost in the
        // conversion.
        const int type = entry["type"].get<int>();
        const bool ofTheWeek = entry.contains("event");
        // An event key this run's week lacks yields 0. A kept "id" is at least 1, so 0 can only
        // mean a missing event.
        const qint64 linkId = ofTheWeek
                                  ? m_eventIdOf.value(fromStd(entry["event"].get<std::string>()))
                                  : entry["id"].get<qint64>();
        Json *channel =
            linkId == 0 ? nullptr : m_chat.channelFor(type, linkId, entry.value("uid", qint64(0)));
        // An entry left without a channel, such as one for an event of another week, is stored
        // unchanged in m_elsewhere, and write() puts it back.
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
            // A change whose text key matches no demo message here is remembered under the
            // channel's uid. entryOf() starts from these, so the next write does not lose them.
            if (!message) {
                Json &unplaced = m_unplaced[uid];
                if (unplaced.is_null())
                    unplaced = Json::object();
                unplaced[it.key()] = it.value();
                continue;
            }
            // Only the fields named in the change are overwritten; the rest stay as this run made
            // them.
            for (auto field = it.value().begin(); field != it.value().end(); ++field)
                (*message)[field.key()] = field.value();
        }
        for (const Json &message : entry.value("added", Json::array()))
            m_chat.addKept(*channel, message);
    }
    // The cache is filled once everything is laid over. Without this, the first write after a
    // start would drop the kept entries of channels the client has not touched in this run.
    for (const Json &channel : m_chat.channels())
        m_entries.insert(channel["uid"].get<qint64>(), entryOf(channel));
}

void DemoKeptChat::checkEntry(const Json &entry, const QString &what)
{
    DemoKeptRecord::check(entry, demoKeptChatEntry, DemoKeptRecord::Others::refused, what);
    // One of the two names the channel's object.
    if (entry.contains("event") == entry.contains("id"))
        throw DemoKeptDamage(what + QStringLiteral(": neither \"event\" nor \"id\", or both"));
    const Json changes = entry.value("changes", Json::object());
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const QString change =
            what + QStringLiteral(", the change of \"%1\"").arg(fromStd(it.key()));
        checkChanged(it.value(), change);
        // An empty map breaks no field rule, so it is refused here; entryOf() writes no such
        // change.
        if (it.value().empty())
            throw DemoKeptDamage(change + QStringLiteral(" changes nothing"));
    }
    const Json added = entry.value("added", Json::array());
    for (size_t i = 0; i < added.size(); ++i)
        checkPosted(added[i], what + QStringLiteral(", added message %1").arg(i + 1));
}

void DemoKeptChat::checkPosted(const Json &message, const QString &what)
{
    DemoKeptRecord::check(message, demoKeptChatMessage, DemoKeptRecord::Others::singleValues, what);
}

// Only the five changeable fields are accepted, so a change cannot replace a message's msgId,
// poster or text.
void DemoKeptChat::checkChanged(const Json &change, const QString &what)
{
    DemoKeptRecord::check(change, demoKeptChatChanged, DemoKeptRecord::Others::refused, what,
                          DemoKeptRecord::Whole::part);
}

// Wraps the bare value in a one-field record so that it meets the same rule as an entry's "type":
// 0 is refused, 9 passes.
void DemoKeptChat::checkLinkType(const Json &type, const QString &what)
{
    DemoKeptRecord::check(Json{{"type", type}}, demoKeptChatEntry, DemoKeptRecord::Others::refused,
                          what, DemoKeptRecord::Whole::part);
}

// The other channels keep their cached entries, yet the file is written whole. A uid that matches
// no channel still causes a write.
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
        // A message absent from the baseline counts as a post and is kept whole; in a channel that
        // is not of the demo, that is every message.
        if (made == m_made.cend() || !made->made.contains(id)) {
            Json whole = message;
            whole.erase("uid");
            added.push_back(std::move(whole));
            continue;
        }
        const Json &before = made->made.value(id);
        Json change = Json::object();
        for (const DemoKeptField &field : demoKeptChatChanged) {
            // A field missing on both sides compares as null and counts as unchanged. With "hold"
            // made as 0 and now 2, the change is {"hold": 2}; once it is back at 0, nothing is
            // kept.
            const Json now = message.value(field.name, Json());
            if (now != before.value(field.name, Json()))
                change[field.name] = now;
        }
        if (!change.empty())
            changes[toStd(made->keyOf.value(id))] = std::move(change);
    }
    // Null tells write() to leave the channel out, as when the client has undone its only change.
    if (changes.empty() && added.empty())
        return Json();
    Json entry = identityOf(channel);
    // load() hands this uid to channelFor(); a demo channel's entry goes without one, and 0 is
    // passed instead.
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
    // Walking the chat's present channels, not the cache, leaves out the cached entry of a channel
    // that no longer exists.
    for (const Json &channel : m_chat.channels()) {
        const Json entry = m_entries.value(channel["uid"].get<qint64>());
        if (!entry.is_null())
            entries.push_back(entry);
    }
    DemoKeptFile::write(m_path, Json{{"channels", entries}});
}
