#include "support/squeezed_views.h"

#include <QWidget>

namespace SqueezedViews {

QStringList find(const QWidget &root)
{
    QStringList squeezed;
    for (const QWidget *view : root.findChildren<QWidget *>()) {
        if (!view->isVisibleTo(&root) || view->size().isEmpty())
            continue;
        // The least height of a view whose height follows its width is that of its narrowest
        // width; at a larger width it needs less.
        const int needed = view->hasHeightForWidth() ? view->heightForWidth(view->width())
                                                     : view->minimumSizeHint().height();
        if (view->height() < needed) {
            squeezed.append(
                QStringLiteral("%1 '%2' %3 high, needs %4")
                    .arg(QString::fromLatin1(view->metaObject()->className()), view->objectName())
                    .arg(view->height())
                    .arg(needed));
        }
    }
    return squeezed;
}

} // namespace SqueezedViews
