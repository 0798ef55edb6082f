#pragma once

#include "demo_team.h"

#include <memory>

class DemoChat;
class DemoKeptCalendar;
class DemoKeptChat;
class FakeCalendar;
class FakeService;

// Scripts the service double with the demo team: every command the client sends gets an
// answer built from the team's records.
//
// A new command: add its records to `DemoTeam` and a script to the matching `script...`
// function in demo_service.cpp (or a new one called from `scriptAll`). Commands through the
// gateway are scripted with `answerGateway`, single commands with `answerCommand`, other
// addresses with `answerPath`/`answerPathPrefix` (tests/support/fake_service.h).
class DemoService
{
public:
    DemoService(FakeService &service, DemoTeam team);
    ~DemoService();

    void scriptAll();

    void scriptSignIn();
    void scriptPeople();
    void scriptProjects();
    void scriptCalendar();
    void scriptChat();
    void scriptCounts();
    void scriptUploads();
    void scriptVersion();
    void scriptPictures();
    // The default avatar pictures and the web pages the settings open (the privacy policy, the
    // signed-in hand-over).
    void scriptWebPages();

    // Keeps what the client does to the calendar in `path` across runs of the stand-in, as
    // the service keeps it: the events it makes and its changes to any event, the demo week's
    // included (see DemoKeptCalendar). Read now (after scriptCalendar), written after each
    // change. Answers the refusal, the file's name and what is wrong with it, when the file
    // cannot be read or is damaged (the calendar then stays as made); empty when it was taken.
    QString keepCalendar(const QString &path);
    // Keeps the chat in `path` across runs the same way: the messages posted and the client's
    // reads, holds, tags and questions (see DemoKeptChat). Read now (after scriptChat, and
    // after keepCalendar: the discussions of the meetings the client made need their
    // meetings), written after each change. Answers the refusal as keepCalendar does.
    QString keepChat(const QString &path);

    const DemoTeam &team() const { return m_team; }
    // The chat overview's mode lists answer after `ms` (after scriptChat; see DemoChat).
    void setChatOverviewDelay(int ms);
    // The calendar as it stands (after scriptCalendar).
    const FakeCalendar *calendar() const { return m_calendar.get(); }
    // The chat as it stands (after scriptChat).
    const DemoChat *chat() const { return m_chat.get(); }
    // Where the client database script is published.
    static constexpr const char *clientDatabasePath = "/clientdb/demo-team.js";

private:
    FakeService &m_service;
    DemoTeam m_team;
    std::unique_ptr<FakeCalendar> m_calendar;
    std::unique_ptr<DemoChat> m_chat;
    std::unique_ptr<DemoKeptCalendar> m_kept;
    std::unique_ptr<DemoKeptChat> m_keptChat;
    qint64 m_nextFileViewId = 7000;
    // The calendar's change value: it moves every `plannerTickSeconds`, each time with a new
    // text of the other member's memo.
    static constexpr qint64 plannerTickSeconds = 30;
    qint64 plannerChange();
    qint64 m_startSecs = 0;
    qint64 m_plannerTick = 1;
};
