#pragma once

// The one reset of what the client keeps for the whole process and a test case may change: the
// service client and its session (sign-in registry and chat registries, the chat read window's
// clock, people batch and its delay, the day loader's batch delay, card preferences, the projects'
// dirty mark and save delay, recent list and filter), the seams (secure store, URL opener,
// navigator, notifications and their custom tap action, site-icon finder, person-dialog opener, the
// method channels' handlers, the alarm scheduler, crash reporter and in-app update service, the
// handler of uncaught errors) back to their defaults, the pictures held in memory and the
// remembered site icons, the service's addresses, the upload's login-name source, and the views'
// shared state (the registry by type, the view clock, the text scale, the window whose frames
// count, the preferences the theme follows, the page frame's start tasks and drag count, the
// settings and toolbox registries, the log table's filter and pick-up interval, the design-file
// viewer's record, files and pictures, the widget gallery's values). What a test program sets up
// once for all its cases (the folders, the shared database, the preferences file) stays.
//
//     void cleanup() { ProcessState::reset(); }
namespace ProcessState {

void reset();

} // namespace ProcessState
