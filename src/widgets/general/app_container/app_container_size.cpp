/*
 * Holds the page size and notifies its listeners only when width or height differs.
 */
#include "widgets/general/app_container/app_container_size.h"

#include "widgets/view/provider.h"

AppContainerSize::AppContainerSize(QSizeF size, QObject *parent)
    : SafeChangeNotifier(parent), m_size(size)
{}

void AppContainerSize::setSize(const QSizeF &size)
{
    // Compared exactly, since QSizeF's own == is approximate and could miss tiny changes.
    if (size.width() == m_size.width() && size.height() == m_size.height())
        return;
    m_size = size;
    safeNotify();
}

AppContainerSize *AppContainerSize::of(QWidget *view, bool listen)
{
    return Provider::of<AppContainerSize>(view, listen);
}
