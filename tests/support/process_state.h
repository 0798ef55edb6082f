#pragma once

// The one reset of what the client keeps for the whole process and a test case may change:
// the service client and its session (sign-in registry, people batch, card preferences, the
// projects' dirty mark, recent list and filter), the seams (secure store, URL opener,
// navigator, notifications) back to their defaults, the service's addresses, the upload's
// login-name source, and the views' shared state (the registry by type, the view clock, the text
// scale, the window whose frames count, the preferences the theme follows, the page frame's start
// tasks and drag count). What a test program sets up once for all its cases (the folders, the
// shared database, the preferences file) stays.
//
//     void cleanup() { ProcessState::reset(); }
namespace ProcessState {

void reset();

} // namespace ProcessState
