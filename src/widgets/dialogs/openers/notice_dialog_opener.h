#pragma once

#include <QString>

#include <memory>

class QWidget;

// Tells the user something in the window of a view: an alert with "OK" whose text can be
// selected and copied (an address to open by hand). The shared views reach it through this
// seam, so they do not depend on the dialogs; the alert installs itself at start-up
// (`installDialogOpeners`). Without one nothing is shown.
class NoticeDialogOpener
{
public:
    virtual ~NoticeDialogOpener() = default;

    virtual void tell(QWidget *context, const QString &text) = 0;

    // The installed opener, null when none (see framework/seam.h).
    static std::shared_ptr<NoticeDialogOpener> instance();
    static void setInstance(std::shared_ptr<NoticeDialogOpener> opener);
};
