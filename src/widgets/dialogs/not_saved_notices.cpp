#include "widgets/dialogs/not_saved_notices.h"

#include "utils/corvane/not_taken_changes.h"
#include "widgets/dialogs/message_bar.h"

#include <QPointer>
#include <QWidget>

void NotSavedNotices::install(QWidget *window)
{
    const QPointer<QWidget> shown(window);
    QObject::connect(&NotTakenChanges::shared(), &NotTakenChanges::notTaken, window,
                     [shown](const NotTakenChange &change) {
                         // Told for the whole window, not for `window`'s own view (the
                         // content inside the frame, outside every page): the notice then
                         // takes the text scale of the page the person looks at.
                         if (shown)
                             MessageBar::show(shown->window(), NotTakenChanges::text(change),
                                              shownFor);
                     });
}
