#pragma once

// The work of a signed-in session that the application runs, in one list: the calendar
// preferences, the client-database loader, the projects file, the recent projects, the update
// loop, the section services and the online poll. Start-up registers them with the client
// (`Corvane::registerSessionService`) before the client is made, so the client itself knows
// none of them and the services may all lean on it.
class SessionServices
{
public:
    // Registers every one of them (again: a registration replaces the one of the same name).
    static void registerAll();
};
