#pragma once

// The settings registry's fill: empties it, then registers the pages in the order the
// settings list shows them: the profile, preferences, display, problems, scale, developer
// tools, the privacy policy and the version page.
namespace SettingsIndex {

void init();

} // namespace SettingsIndex

// The privacy policy: an entry whose route is the policy's address on the web host; the list
// opens it in the browser.
namespace PrivacyPolicy {

void init();
// "https://<web host>/vwiki.cgi?mode=previewSynd&uuid=..." ("http://" for a web host the
// client reaches over plain http).
QString address();

} // namespace PrivacyPolicy
