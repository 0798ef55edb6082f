#pragma once

#include <chrono>

class QWidget;

// Tells the person when a change did not stay: the service refused it, the item was deleted
// elsewhere, or the change did not reach the service. A short notice at the bottom of the
// window names the change and why (`NotTakenChanges`: "Could not save the change to “Steel
// supplier call”: the service could not be reached"), also when the page the change was made
// on has closed meanwhile ("Done").
class NotSavedNotices
{
public:
    // Shows the notices in `window` for as long as it lives.
    static void install(QWidget *window);
    // How long a notice stays: it holds a whole sentence, read while the person looks back.
    static constexpr std::chrono::milliseconds shownFor{6000};
};
