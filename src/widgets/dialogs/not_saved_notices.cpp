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
                         if (shown)
                             MessageBar::show(shown, NotTakenChanges::text(change), shownFor);
                     });
}
