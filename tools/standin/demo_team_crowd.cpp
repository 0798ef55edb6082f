/*
 * Appends generated people, projects and chat channels to the demo team's lists, in that order, as
 * JSON records built by index arithmetic. Later records point at earlier ones by computing the
 * same ids again, so no lookup is needed. The demo user's personaId must be set beforehand,
 * because it goes into each generated project and posts in the channels. Times are counted back
 * from nowMs. A second call would hand out the same ids again.
 */
#include "demo_team.h"

// A large team around the demo one, for measuring the client (memory with tens of thousands of
// people, the client database's load, long channels). Everything is generated from the numbers
// alone, so two runs serve the same team.

namespace {

constexpr qint64 firstPersonId = 100000;
constexpr qint64 firstProjectId = 1000;
constexpr qint64 firstChannelUid = 200000;
constexpr qint64 firstMessageId = 5000000;

const char *const crowdWords[] = {"survey", "beams",  "permits", "budget", "rehearsal",
                                  "launch", "design", "council", "steel",  "copy"};

} // namespace

void DemoTeam::addCrowd(const Crowd &crowd, qint64 nowMs)
{
    // 64-bit, since the 30-day span computed from it below, 2,592,000,000 ms, doesn't fit in 32
    // bits.
    const qint64 hour = 3600 * 1000;
    for (int i = 0; i < crowd.people; ++i) {
        const qint64 id = firstPersonId + i;
        const std::string n = std::to_string(i + 1);
        people.append(
            Json{{"personaid", id},
                 {"nickname", "User" + n},
                 {"fullname", "User " + n + " Crowd"},
                 {"lastname", "Crowd"},
                 {"type", 1},
                 // Seen over the last four weeks, a few online now.
                 {"laston", nowMs - (i * 7919LL) % (28 * 24) * hour + (i % 50 ? 0 : hour)},
                 {"avatar", "/images/people/" + std::to_string(id) + ".png"}});
    }
    for (int i = 0; i < crowd.projects; ++i) {
        const qint64 id = firstProjectId + i;
        // A flat list alternating person id and role; the demo user's role here must match the
        // project's roleid below.
        Json members = Json::array({personaId, i % 5 ? 50 : 75});
        // With 1000 people, project i = 2 takes offsets 26, 157, 288 and so on up to 943. Without
        // people the loop is skipped, which also avoids a modulo by zero.
        for (int m = 0; m < 8 && crowd.people > 0; ++m) {
            members.push_back(firstPersonId + (i * 13 + m * 131) % crowd.people);
            members.push_back(m == 0 ? 75 : 50);
        }
        projects.append(Json{{"projectid", id},
                             {"pname", "Project " + std::to_string(i + 1) + " " +
                                           crowdWords[i % std::size(crowdWords)]},
                             {"roleid", i % 5 ? 50 : 75},
                             {"personaArr", members},
                             {"rawKeywords", crowdWords[(i + 3) % std::size(crowdWords)]},
                             {"company", "Crowd Works " + std::to_string(i % 20)}});
    }
    // Runs on across channels, so no two generated messages share an id.
    qint64 messageId = firstMessageId;
    // Channel c belongs to project c, so channels beyond the number of projects are dropped.
    const int channelCount = crowd.projects > 0 ? std::min(crowd.channels, crowd.projects) : 0;
    for (int c = 0; c < channelCount; ++c) {
        const qint64 uid = firstChannelUid + c;
        const qint64 project = firstProjectId + c;
        Json messages = Json::array();
        const qint64 span = 30 * 24 * hour;
        for (int m = 0; m < crowd.messages; ++m) {
            // The demo user posts messages 0, 3, 6 and so on, or all of them when there are no
            // generated people.
            const qint64 poster =
                crowd.people > 0 && m % 3 ? firstPersonId + (c + m) % crowd.people : personaId;
            const std::string text = "Message " + std::to_string(m + 1) + " about the " +
                                     crowdWords[(c + m) % std::size(crowdWords)] +
                                     (m % 4 ? "." : ", with a second sentence to wrap the line.");
            // Dates rise with the ids and stop short of now: four messages fall 30, 22.5, 15 and
            // 7.5 days back. The last three stay unread.
            messages.push_back(Json{
                {"msgId", messageId++},
                {"poster", poster},
                {"uid", uid},
                {"postDate", nowMs - span + span * m / std::max(crowd.messages, 1)},
                {"text", text},
                {"read", m < crowd.messages - 3},
                {"hold", 0},
                {"system_tags", "chat,From web"},
                {"people_tags", ""},
                {"private_tags", ""},
                {"public_tags", ""},
            });
        }
        channels.append(Json{{"channelType", 2},
                             {"linkId", project},
                             {"uid", uid},
                             {"projectId", project},
                             {"channelName", "Project " + std::to_string(c + 1)},
                             {"showMore", false},
                             {"messages", std::move(messages)}});
    }
}
