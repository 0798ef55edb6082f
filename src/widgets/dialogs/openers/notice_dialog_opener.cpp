/*
 * Stores the installed notice opener for the whole process, behind a function-local seam.
 */
#include "widgets/dialogs/openers/notice_dialog_opener.h"

#include "framework/seam.h"

namespace {

Seam<NoticeDialogOpener> &noticeDialogOpenerSeam()
{
    static Seam<NoticeDialogOpener> seam;
    return seam;
}

} // namespace

std::shared_ptr<NoticeDialogOpener> NoticeDialogOpener::instance()
{
    return noticeDialogOpenerSeam().get();
}

void NoticeDialogOpener::setInstance(std::shared_ptr<NoticeDialogOpener> opener)
{
    // The seam takes over this reference; callers that hold the former opener keep theirs.
    noticeDialogOpenerSeam().set(std::move(opener));
}
