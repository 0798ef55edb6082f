/*
 * Builds the conversations that DemoTeam keeps in channels. makeChat asks demoChannelPlans for the
 * hand-written plans, and demoChannelRecord turns each plan into one JSON record, passing every
 * line through demoMentionMarkup on the way. People and events must be filled in before this runs,
 * because mentions are looked up by nickname and meeting channels find their event by its summary.
 * One message counter runs through all the channels, so message numbers follow the order of the
 * plans and of the lines in them. Times are counted back from the moment passed in, so the same
 * moment gives the same chat.
 */
#include "demo_team.h"

#include <QRegularExpression>

// The demo team's chat: three project channels, two direct channels with Ann, the channel
// of today's design review and the shorter discussions of five other meetings of the week. Each
// conversation is written oldest first; the newest messages of the others are unread, and a few
// carry hold states, tags, questions, mentions of Ann and the source they were posted from, so
// every chat mode and count has something to show.

namespace {

// Has to stay equal to the personaId of DemoTeam and to the first person in its list. It decides
// which lines count as the user's own, and those are never marked unread.
constexpr qint64 annId = 17;

// One line of a conversation. `question` names the person whose question it is (0: none);
// "@Name" in the text becomes a mention of that person.
struct DemoChatLine
{
    // A person number from the team's list. It is written into the message unchecked, so a number
    // without a person would give a message whose author cannot be looked up.
    qint64 poster;
    // UTF-8 text that is already HTML: links, pictures and line breaks are written as tags.
    // Nothing escapes it later, so a literal "<" or "&" has to be written as an entity here.
    const char *text;
    // The plans fill these fields by position, so a line that sets a late field must spell out the
    // ones before it: {ann, "Ha, noted.", 0, "", "", 0, windows} repeats four defaults just to
    // reach the source. A new field belongs at the end, or the existing lines shift their values
    // into the wrong places.
    int hold = 0;
    const char *publicTags = "";
    const char *privateTags = "";
    // This need not be the poster. In the planning channel Bo asks about the travel cap, but the
    // line carries Ann's number, so the tracked question is hers.
    qint64 question = 0;
    // Must not be null, since a std::string is built from it. The value ends up in the system
    // tags, "windows" as "chat,From windows".
    const char *source = "web";
};

// One channel before it becomes a record. The link type says what linkId means: with 2 it is a
// project's number, with 3 the other person's and with 9 the event's.
struct DemoChannelPlan
{
    // Must differ between the channels: it is copied into the record and into each of its
    // messages, and so ties the two together.
    qint64 uid;
    int linkType;
    qint64 linkId;
    // Held as Json and not as a number so that it can be null, which is what the direct channels
    // and the meetings without a project have.
    Json projectId;
    qint64 personaId; // direct channels: the other person; 0 for the rest
    const char *name;
    int spanHours;   // how far back the conversation starts
    int unreadCount; // the newest messages not written by Ann are unread
    QList<DemoChatLine> lines;
};

// "@Bo" and the like as the service writes mentions: avatar links that name the person.
QString demoMentionMarkup(const QString &text, const DemoTeam &team, QList<qint64> &mentioned)
{
    // One capital followed by lower-case letters, as many as there are. "@Bo's" therefore yields
    // "Bo", while "@Anna" yields "Anna" and is not taken for Ann. The pattern also looks inside
    // tags, so an "@Name" in a link's address would be rewritten too.
    static const QRegularExpression mention(QStringLiteral("@([A-Z][a-z]+)"));
    QString result;
    // End of the last mention that was replaced, as a position in the original text. The match
    // positions refer to that text as well, not to the growing result.
    qsizetype last = 0;
    auto it = mention.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        qint64 id = 0;
        // The search does not stop at the first hit, so of several people with one nickname the
        // last in the list is taken: "@Sam" would name person 26, not 25. The generated crowd is
        // added after the chat is made and cannot be mentioned here.
        for (const Json &person : team.people) {
            if (fromStd(person.value("nickname", std::string())) == match.captured(1))
                id = person["personaid"].get<qint64>();
        }
        // An unknown name stays as typed. Because the end position is not moved, the skipped piece
        // is copied along with the text before the next mention, or with the tail at the end.
        if (id == 0)
            continue;
        result += text.mid(last, match.capturedStart() - last);
        result += QStringLiteral("<a class=\"mention\" href=\"avatar://persona?id=%1\">@%2</a>")
                      .arg(id)
                      .arg(match.captured(1));
        last = match.capturedEnd();
        // Someone named twice in a line gets two links but is listed once, so the message carries
        // one recipient tag for each person. The order is that of first mention.
        if (!mentioned.contains(id))
            mentioned.append(id);
    }
    // Without a mention the result is still empty and the position 0, so this returns the whole
    // text unchanged.
    return result + text.mid(last);
}

// Makes the record of one channel from its plan: first it settles which lines are unread, then it
// writes the messages oldest first. The message counter is taken by reference, so the next channel
// goes on where this one stopped.
Json demoChannelRecord(const DemoChannelPlan &plan, const DemoTeam &team, qint64 nowMs,
                       qint64 &nextMessageId)
{
    // Widened before the multiplication, because milliseconds soon leave the range of an int: from
    // 597 hours on, the product would overflow in 32 bits.
    const qint64 span = qint64(plan.spanHours) * 3600 * 1000;
    const qint64 count = plan.lines.size();
    // Which lines are unread: the newest `unreadCount` lines of the others.
    QList<bool> unread(plan.lines.size(), false);
    // Counts down only on lines of the others. Ann's lines in between are passed over without
    // using it up, and if the others wrote fewer lines than asked for, all of theirs become
    // unread.
    int left = plan.unreadCount;
    // Walks from the newest line back. With 3 for the design review it marks the minutes template,
    // the room change and Bo's "@Ann" line, and then stops. Adding lines at the end of a plan
    // therefore moves which messages are unread, and with them the unread mentions and holds.
    for (qsizetype i = plan.lines.size() - 1; i >= 0 && left > 0; --i) {
        if (plan.lines[i].poster != annId) {
            unread[i] = true;
            --left;
        }
    }

    Json messages = Json::array();
    for (qsizetype i = 0; i < plan.lines.size(); ++i) {
        const DemoChatLine &line = plan.lines[i];
        // Spread over the span, bunched a little so the conversation has pauses; the newest
        // message is a few minutes old.
        const qint64 step = span / std::max<qint64>(count, 1);
        // The factor runs through -2, 2, 1, 0, -1 and repeats, so a message moves by at most a
        // third of a step. Neighbours stay at least about five sixths of a step apart, which keeps
        // the times in the order of the lines. It depends on the index alone, so the pauses are
        // the same in each run.
        const qint64 jitter = ((i * 7919) % 5 - 2) * step / 6;
        // The copy workshop has 3 lines over 10 hours, a step of 3 h 20 min. Its lines get shifts
        // of -66:40, +66:40 and +33:20 minutes, and so land about 11 h 11 min, 5 h 37 min and 2 h
        // 51 min before now. The last line starts a full step before now and moves forward by a
        // third of a step at most, so no message lies in the future.
        const qint64 postDate = nowMs - span + i * step + jitter - 4 * 60 * 1000;

        // Fresh for each line: the markup call only adds to it, so a list shared between lines
        // would carry earlier mentions into later messages.
        QList<qint64> mentioned;
        const QString text = demoMentionMarkup(QString::fromUtf8(line.text), team, mentioned);
        QStringList peopleTags;
        for (qint64 id : mentioned)
            peopleTags << QStringLiteral("chat_mention_recipient,%1").arg(id);
        // Name and number are joined by the same comma as the entries, which gives one flat list.
        // Dev's "@Ann can you confirm the crane slot" is both a mention and his question:
        // "chat_mention_recipient,17,chat_mention_tracked,23".
        if (line.question != 0)
            peopleTags << QStringLiteral("chat_mention_tracked,%1").arg(line.question);

        // The number is used and then raised, so a line inserted into a plan shifts the numbers of
        // all messages after it, in the later channels too. Ann's own messages always come out as
        // read.
        messages.push_back(Json{
            {"msgId", nextMessageId++},
            {"poster", line.poster},
            {"uid", plan.uid},
            {"postDate", postDate},
            {"text", toStd(text)},
            {"read", !unread[i]},
            {"hold", line.hold},
            {"system_tags", "chat,From " + std::string(line.source)},
            {"people_tags", toStd(peopleTags.join(u','))},
            {"private_tags", line.privateTags},
            {"public_tags", line.publicTags},
        });
    }
    Json record{{"channelType", plan.linkType},
                {"linkId", plan.linkId},
                {"uid", plan.uid},
                {"projectId", plan.projectId},
                {"channelName", plan.name}};
    // The key is left out altogether for project and meeting channels, so a reader has to test for
    // its presence and not for 0.
    if (plan.personaId != 0)
        record["personaId"] = plan.personaId;
    // All lines of the plan are in the record, so there is nothing older to load.
    record["showMore"] = false;
    // Hands the array over without copying it; messages must not be used after this line.
    record["messages"] = std::move(messages);
    return record;
}

// Lists the channels in the order they will have in the team, which is not that of their uid: 9104
// comes before 9103. Project channels name their project by number, while meeting channels look up
// their event, because event numbers follow the order of the week's list.
QList<DemoChannelPlan> demoChannelPlans(const DemoTeam &team)
{
    // A meeting's discussion belongs to that event of the week, in its project if it has one.
    const QHash<QString, qint64> meetings = team.eventKeys();
    // Compares with the "p-<n>" form in which events carry their number. It gives null both for an
    // event without a project, such as the stand-up, and for a number that no event has.
    const auto projectOf = [&team](qint64 id) {
        for (const Json &event : team.events) {
            if (event["id"] == "p-" + std::to_string(id))
                return event.value("projectid", Json());
        }
        return Json();
    };
    // The name must match the event's summary in DemoTeam::make letter for letter. A missing name
    // raises no error: value gives 0, and the channel would then point to event 0 with a null
    // project. The same holds for the other meetings below.
    const qint64 designReviewId = meetings.value(QStringLiteral("Design review"));
    const char *ios = "ios";
    const char *android = "android";
    const char *email = "email";
    const char *mac = "mac";
    const char *windows = "windows";
    const char *sms = "sms";
    const char *linux = "linux";
    const qint64 ann = annId, bo = 21, carla = 22, dev = 23, erin = 24;

    QList<DemoChannelPlan> plans;
    // The nine unread lines reach back to the booked beam delivery. They take in one mention of
    // Ann with a hold and a tracked question, while the permit line that also names her is already
    // read.
    plans.append(DemoChannelPlan{
        9101,
        2,
        1,
        1,
        0,
        "Harbour Bridge Renovation",
        72,
        9,
        {
            {bo, "Morning all. Survey crew is on the bridge from 7 until noon."},
            {carla, "Thanks Bo. Can they take extra photos of the east pier bearings?"},
            {bo, "Will do, I'll pass it on."},
            {dev, "Steel supplier confirmed the grade for the replacement beams.", 0, "steel"},
            {ann, "Great news. Do we have a delivery window yet?", 0, "", "", 0, windows},
            {dev, "Not yet, they promise one by Wednesday."},
            {bo,
             "Survey photos are on the share: "
             "<a href=\"https://files.demo.corvane.test/harbour/east-pier-survey.pdf\">"
             "east-pier-survey.pdf</a>",
             0, "survey", "", 0, ios},
            {carla, "The east pier looks worse than we thought. Corrosion on two bearings."},
            {ann, "How much does that change the schedule?", 0, "", "", ann, windows},
            {carla, "Maybe a week if we can get the bearings in time."},
            {dev, "Nightly model check: 3 warnings, 0 errors."},
            {erin, "Council asked whether the footpath can stay open during works."},
            {bo, "Half of it, with a barrier. I'll sketch it."},
            {bo,
             "Sketch: <a href=\"https://files.demo.corvane.test/harbour/footpath-plan.png\">"
             "footpath-plan.png</a>",
             0, "council", "", 0, android},
            {erin, "Looks fine to me, sending it to the council contact."},
            {dev, "Permit application for the night closures is drafted.", 2, "permits"},
            {ann, "I'll review it this afternoon.", 0, "", "follow-up", 0, windows},
            {carla, "Reminder: the design review moved to 16:00 today."},
            {dev, "Nightly model check: 1 warning, 0 errors."},
            {bo, "Crane company wants a deposit before they hold the slot.", 1, "budget"},
            {ann, "How big a deposit?", 0, "", "", 0, windows},
            {bo, "Ten percent of the hire."},
            {ann, "OK, approved. Bo, please go ahead.", 0, "budget", "", 0, windows},
            {dev, "Supplier can deliver the beams on Thursday.", 0, "steel", "", 0, email},
            {carla, "Thursday works for the site team."},
            {erin, "The council is fine with the half footpath."},
            {bo, "Excellent, one less thing."},
            {dev, "Who signs the delivery note on site?", 0, "", "", dev},
            {carla, "The site manager, or me if he is out."},
            {dev, "Nightly model check: 0 warnings, 0 errors, all clear."},
            {bo,
             "Photos of the west pier for comparison: "
             "<a href=\"https://files.demo.corvane.test/harbour/west-pier.jpg\">"
             "west-pier.jpg</a>",
             0, "survey", "", 0, ios},
            {carla, "West pier is in much better shape, good."},
            {dev, "@Ann the permit draft needs your signature before Friday.", 1, "permits", "", 0,
             mac},
            {erin, "Press office asks for a short statement about the night closures."},
            {carla, "I can draft it, @Erin please check the dates."},
            {erin, "Will do."},
            {bo, "Crane slot is held for Thursday 6:00 to 14:00.", 3},
            {dev, "Beam delivery is booked for Thursday 8:00."},
            {carla, "Do we need a traffic marshal for the delivery?", 0, "", "", carla},
            {bo, "Yes, two. I'll book them."},
            {erin, "Statement is out, no questions from the press so far."},
            {dev, "@Ann can you confirm the crane slot with the supplier?", 1, "", "", dev, sms},
            {carla, "Bearing order placed, arrival expected next Tuesday."},
            {bo,
             "Updated schedule: "
             "<a href=\"https://files.demo.corvane.test/harbour/schedule-v4.xlsx\">"
             "schedule-v4.xlsx</a>",
             2, "schedule", "", 0, linux},
            // A picture the client fetches from the stand-in, then one at an address the
            // client does not fetch (it stays blank).
            {bo,
             "East pier bearings this morning:<br>"
             "<img src=\"{service}/images/chat/east-pier.png\" alt=\"East pier bearings\">",
             0, "survey", "", 0, ios},
            {dev,
             "The 1962 drawing of the pier from the archive: "
             "<img src=\"file:///srv/archive/pier-1962.png\" alt=\"Pier drawing 1962\">",
             0, "survey"},
        }});
    // Six unread lines end at the note that staging is frozen, so both lines that mention Ann are
    // read here: this channel has unread messages but no unread mention.
    plans.append(DemoChannelPlan{
        9102,
        2,
        2,
        2,
        0,
        "Website Relaunch",
        96,
        6,
        {
            {carla, "Kick-off notes for the relaunch are in the wiki."},
            {erin, "Thanks! I'll start on the content inventory."},
            {ann, "What is our target date?", 0, "", "", ann, windows},
            {carla, "End of next month, if the copy is ready in time."},
            {erin, "Content inventory: 84 pages, 30 of them can go.", 0, "content"},
            {carla, "Great, fewer pages to migrate."},
            {erin,
             "New home page draft is up: <a href=\"https://staging.demo.corvane.test/\">"
             "staging site</a>",
             0, "design"},
            {ann, "Nice. The hero image feels a bit dark.", 0, "", "", 0, windows},
            {carla, "Agreed, I'll ask for a lighter crop."},
            {erin, "Do we keep the old blog URLs?", 0, "", "", erin},
            {carla, "Yes, with redirects. I'll list them."},
            {erin,
             "Redirect list: "
             "<a href=\"https://files.demo.corvane.test/web/redirects.csv\">redirects.csv</a>",
             0, "seo", "", 0, mac},
            {ann, "Thanks Erin.", 0, "", "", 0, windows},
            {carla, "Copy for the about page is done."},
            {erin, "Looks great, two small copy edits inline.", 0, "content"},
            {carla, "Accessibility check found low contrast on the footer links.", 2, "a11y"},
            {erin, "I'll fix the colours today."},
            {carla, "Footer fixed and rechecked."},
            {erin, "@Ann can you approve the privacy page text?", 1, "legal", "", 0, email},
            {ann, "Approved, with one change to the cookie section.", 0, "legal", "", 0, windows},
            {carla, "Search works on staging now."},
            {erin, "Image sizes are down by 60 percent after the conversion."},
            {carla,
             "Launch checklist: "
             "<a href=\"https://files.demo.corvane.test/web/launch-checklist.pdf\">"
             "launch-checklist.pdf</a>",
             3, "launch"},
            {erin, "Who owns the DNS switch on launch day?", 0, "", "", erin},
            {carla, "IT does, I've booked them for 7:00."},
            {erin, "Analytics tags are in place."},
            {carla, "Newsletter announcement drafted."},
            {erin, "@Ann we need the final logo files by Wednesday.", 1, "design", "", 0, ios},
            {carla, "Rehearsal is on the calendar for Friday."},
            {erin, "Staging is frozen from Thursday noon."},
            {carla, "Two more redirects found, added to the list.", 0, "seo"},
            {erin, "Mobile menu fix is in review.", 0, "", "", 0, android},
            {carla, "Looks good on my phone."},
            {erin, "Is the cookie banner final?", 0, "", "", carla},
            {carla, "Yes, legal signed it off this morning."},
        }});
    // Nothing is unread here, although the last lines are not Ann's. Its 30 lines over 120 hours
    // give a step of exactly 4 hours.
    plans.append(DemoChannelPlan{
        9104,
        2,
        3,
        3,
        0,
        "Quarterly Planning",
        120,
        0,
        {
            {bo, "Planning kick-off is set for Wednesday 10:00."},
            {dev, "I'll bring last quarter's figures."},
            {erin, "Should we invite finance?", 0, "", "", erin},
            {bo, "Yes, for the second hour."},
            {ann, "I'll send the invitation.", 0, "", "", 0, windows},
            {dev,
             "Figures: <a href=\"https://files.demo.corvane.test/planning/q-figures.xlsx\">"
             "q-figures.xlsx</a>",
             0, "figures"},
            {bo, "Thanks Dev."},
            {erin, "Survey results from the teams are in."},
            {bo, "Top request: fewer meetings."},
            {dev, "Ironic, given this is a planning meeting."},
            {erin, "Ha. I'll keep it to ninety minutes."},
            {ann, "Please add hiring to the agenda.", 2, "agenda", "", 0, windows},
            {bo, "Added."},
            {dev, "Budget draft is ready for review.", 2, "budget"},
            {erin, "I'll read it tonight."},
            {bo, "What is the cap for travel next quarter?", 0, "", "", ann},
            {ann, "Same as this quarter, we'll revisit in the summer.", 0, "", "", 0, windows},
            {dev, "Updated the draft with the travel cap."},
            {erin,
             "Agenda: <a href=\"https://files.demo.corvane.test/planning/agenda.docx\">"
             "agenda.docx</a>",
             0, "agenda"},
            {bo, "Room is booked, coffee too."},
            {dev, "Do we need a projector?", 0, "", "", dev},
            {bo, "The room has a screen."},
            {erin, "Finance confirmed for 11:00."},
            {ann, "Thanks everyone, see you Wednesday.", 0, "", "", 0, windows},
            {dev,
             "Draft goals: "
             "<a href=\"https://files.demo.corvane.test/planning/goals.pdf\">goals.pdf</a>",
             3, "goals"},
            {bo, "Goal three needs an owner.", 0, "goals"},
            {erin, "I can take it."},
            {dev, "Great, updated."},
            {bo, "Minutes will go into the wiki."},
            {erin, "Survey summary added to the agenda."},
        }});
    // A direct channel gives the other person twice, as linkId and as personaId, and has no
    // project. The four unread lines hold a tracked question of Carla's and a line with hold 1.
    plans.append(DemoChannelPlan{
        9103,
        3,
        carla,
        nullptr,
        carla,
        "Carla Diaz",
        48,
        4,
        {
            {carla, "Hi Ann, got a minute?"},
            {ann, "Sure, what's up?", 0, "", "", 0, windows},
            {carla, "The bearing supplier wants a purchase order number."},
            {ann, "I'll ask purchasing.", 0, "", "", 0, windows},
            {carla, "Thanks!"},
            {ann, "PO is 4471-B.", 0, "", "", 0, windows},
            {carla, "Perfect, forwarded."},
            {carla, "Are you coming to the site on Thursday?"},
            {ann, "Yes, for the delivery.", 0, "", "", 0, windows},
            {carla, "Bring boots, it's muddy.", 0, "", "", 0, ios},
            {ann, "Ha, noted.", 0, "", "", 0, windows},
            {carla, "Did you see the statement Erin sent out?"},
            {ann, "Yes, it's good.", 0, "", "", 0, windows},
            {carla, "The council liked it too."},
            {carla, "Quick one: can I take Friday afternoon off?", 0, "", "", carla},
            {ann, "Of course.", 0, "", "", 0, windows},
            {carla, "Thanks!"},
            {carla, "The bearings may arrive a day early.", 2},
            {ann, "Even better.", 0, "", "", 0, windows},
            {carla, "I'll check the crane can move forward too."},
            {carla, "It can, same slot a day earlier."},
            {ann, "Great, let's keep Thursday anyway.", 0, "", "", 0, windows},
            {carla, "OK."},
            {carla,
             "Design review slides: "
             "<a href=\"https://files.demo.corvane.test/harbour/review-slides.pdf\">"
             "review-slides.pdf</a>",
             0, "review"},
            {ann, "Thanks, reading now.", 0, "", "", 0, windows},
            {carla, "Slide 7 still has the old figures, fixing."},
            {carla, "Fixed."},
            {carla, "Do you want me to present the pier findings?", 0, "", "", carla},
            {carla, "Lunch after the design review?", 1, "", "", 0, sms},
            {carla, "I booked the corner table just in case.", 0, "", "", 0, android},
        }});
    // Both unread lines come from Bo, and the newest has hold 1. The plan needs no entry for Ann
    // as the other side: personaId names only the person she talks to.
    plans.append(DemoChannelPlan{
        9105,
        3,
        bo,
        nullptr,
        bo,
        "Bo Lindqvist",
        60,
        2,
        {
            {bo, "Ann, the crane quote came in higher than expected."},
            {ann, "How much higher?", 0, "", "", 0, windows},
            {bo, "About fifteen percent."},
            {ann, "Can we ask a second company?", 0, "", "", 0, windows},
            {bo, "I'll get another quote."},
            {bo, "Second quote is eight percent below the first."},
            {ann, "Let's go with the second one.", 0, "", "", 0, windows},
            {bo, "Done, booking it.", 0, "", "", 0, ios},
            {bo, "They need a site plan."},
            {ann, "Carla has the latest one.", 0, "", "", 0, windows},
            {bo, "Got it from her."},
            {bo, "Quick question about the weekend shifts."},
            {ann, "Go ahead.", 0, "", "", 0, windows},
            {bo, "Do we pay overtime or give days off?", 0, "", "", bo},
            {ann, "Days off, unless someone prefers overtime.", 0, "", "", 0, windows},
            {bo, "I'll ask the crew."},
            {bo, "Most prefer days off."},
            {ann, "Good, plan it that way.", 0, "", "", 0, windows},
            {bo,
             "Planner: <a href=\"https://files.demo.corvane.test/harbour/shifts.xlsx\">"
             "shifts.xlsx</a>",
             0, "shifts"},
            {ann, "Looks fair.", 0, "", "", 0, windows},
            {bo, "The survey crew asks for access badges."},
            {ann, "I'll request them from security.", 0, "", "", 0, windows},
            {bo, "Thanks."},
            {ann, "Badges are at reception.", 0, "", "", 0, windows},
            {bo, "Picked up."},
            {bo, "Weather looks bad for Thursday morning.", 2},
            {ann, "Can the crane work in the wind?", 0, "", "", ann, windows},
            {bo, "Up to 40 km/h, forecast says 35."},
            {bo, "I'll check again on Wednesday evening.", 0, "", "", 0, android},
            {bo, "Crane slot confirmed with the new company.", 1, "", "", 0, ios},
        }});
    // The project comes from the event and not from a fixed number, so the channel follows if the
    // review is moved to another project in the week's list.
    plans.append(DemoChannelPlan{
        9106,
        9,
        designReviewId,
        projectOf(designReviewId),
        0,
        "Design review",
        30,
        3,
        {
            {carla, "Agenda for the design review: pier findings, beams, schedule."},
            {bo, "Can we add the footpath plan?"},
            {carla, "Added as item four."},
            {dev, "I'll present the beam options."},
            {erin, "I'll join for the first half only."},
            {carla, "Noted."},
            {ann, "Please keep it to an hour.", 0, "", "", 0, windows},
            {carla, "Will do."},
            {dev,
             "Beam options: "
             "<a href=\"https://files.demo.corvane.test/harbour/beam-options.pdf\">"
             "beam-options.pdf</a>",
             0, "steel"},
            {bo, "Option B looks cheapest."},
            {dev, "But it needs a longer lead time."},
            {carla, "How much longer?", 0, "", "", carla},
            {dev, "Three weeks."},
            {bo, "That breaks the schedule."},
            {ann, "Then option A.", 0, "", "", 0, windows},
            {dev, "Agreed."},
            {erin, "Can someone share the dial-in?"},
            {carla, "It's in the invitation."},
            {erin, "Found it, thanks."},
            {bo,
             "Footpath plan: "
             "<a href=\"https://files.demo.corvane.test/harbour/footpath-plan.png\">"
             "footpath-plan.png</a>",
             0, "council"},
            {carla, "Slides are final."},
            {dev, "I'll bring the sample bearing."},
            {bo, "Nice, people like holding things."},
            {erin, "Running five minutes late.", 0, "", "", 0, ios},
            {ann, "No problem.", 0, "", "", 0, windows},
            {carla, "Who takes the minutes?", 0, "", "", carla},
            {dev, "I can."},
            {bo, "@Ann can you open with the budget status?", 1, "budget", "", 0, android},
            {carla, "Room changed to Harbour 2.", 2},
            {dev, "Minutes template ready.", 0, "", "", 0, linux},
        }});
    // Shorter discussions of other meetings of the week, so that their pages show counts of
    // what they hold; the rest of the week's meetings have none yet.
    const qint64 standUp = meetings.value(QStringLiteral("Daily stand-up"));
    // The plain summary stands for the first stand-up in the week's list, today's at 9:00. The
    // later ones have the names "Daily stand-up #2" and "#3" and get no channel. Dev's mention of
    // Ann is one of the two unread lines.
    plans.append(DemoChannelPlan{
        9107,
        9,
        standUp,
        projectOf(standUp),
        0,
        "Daily stand-up",
        20,
        2,
        {
            {dev, "Blocked on the beam drawings until the supplier answers."},
            {bo, "Survey crew is one short today."},
            {carla, "Notes from yesterday: "
                    "<a href=\"https://files.demo.corvane.test/harbour/standup-notes.pdf\">"
                    "standup-notes.pdf</a>"},
            {ann, "Thanks. Let's keep it to fifteen minutes.", 0, "", "", 0, windows},
            {bo, "Two minutes late, parking.", 0, "", "", 0, android},
            {dev, "@Ann the supplier answered, the drawings come at noon."},
        }});
    // Four lines over 6 hours give a step of 90 minutes, and the fourth has no shift, so "They are
    // on the line now." is 1 h 34 min old.
    const qint64 supplierCall = meetings.value(QStringLiteral("Steel supplier call"));
    plans.append(DemoChannelPlan{
        9108,
        9,
        supplierCall,
        projectOf(supplierCall),
        0,
        "Steel supplier call",
        6,
        2,
        {
            {dev, "The dial-in for the supplier call is in the invitation."},
            {ann, "Main question: can they bring the delivery forward?", 0, "", "", 0, windows},
            {dev,
             "Their price list: "
             "<a href=\"https://files.demo.corvane.test/harbour/steel-prices.xlsx\">"
             "steel-prices.xlsx</a>",
             0, "steel"},
            {dev, "They are on the line now."},
        }});
    const qint64 kickOff = meetings.value(QStringLiteral("Quarterly planning kick-off"));
    // One unread line, Bo's last. The event belongs to project 3, so this discussion and the
    // Quarterly Planning channel share a projectId and differ in link type and linkId.
    plans.append(
        DemoChannelPlan{9109,
                        9,
                        kickOff,
                        projectOf(kickOff),
                        0,
                        "Quarterly planning kick-off",
                        30,
                        1,
                        {
                            {bo, "Kick-off tomorrow: goals, budget, hiring."},
                            {erin, "Can we start ten minutes later? I have a call before."},
                            {bo, "Fine, ten past then."},
                        }});
    // The meeting's own project is 2, so the record gets that number through the lookup. Only the
    // newest line, Erin's page list, is unread.
    const qint64 workshop = meetings.value(QStringLiteral("Website copy workshop"));
    plans.append(DemoChannelPlan{
        9110,
        9,
        workshop,
        projectOf(workshop),
        0,
        "Website copy workshop",
        10,
        1,
        {
            {carla, "I moved the workshop to 17:00, the room was taken."},
            {erin, "Works for me. I'll bring the page list."},
            {erin,
             "Page list: <a href=\"https://files.demo.corvane.test/web/page-list.pdf\">"
             "page-list.pdf</a>",
             0, "content"},
        }});
    // This event has no project, so projectId is null although the channel is not a direct one.
    // Code that tells the kinds of channel apart should go by the link type.
    const qint64 walkThrough = meetings.value(QStringLiteral("Walk-through with Harbour Partners"));
    plans.append(
        DemoChannelPlan{9111,
                        9,
                        walkThrough,
                        projectOf(walkThrough),
                        0,
                        "Walk-through with Harbour Partners",
                        26,
                        0,
                        {
                            {bo, "Pat of Harbour Partners confirmed by e-mail."},
                            {ann, "Good. We meet at the site gate.", 0, "", "", 0, windows},
                        }});
    return plans;
}

} // namespace

// Reads the people and events of this object, so make calls it once both are complete and before
// addCrowd.
void DemoTeam::makeChat(qint64 nowMs)
{
    // Starts over with each call, so remaking the chat gives the same numbers. The 46 lines of the
    // first channel take 70001 to 70046, and the second begins at 70047.
    qint64 nextMessageId = 70001;
    // A second call replaces the channels and does not add them again. It would also drop channels
    // added after the chat, such as the crowd's.
    channels.clear();
    for (const DemoChannelPlan &plan : demoChannelPlans(*this))
        channels.append(demoChannelRecord(plan, *this, nowMs, nextMessageId));
}
