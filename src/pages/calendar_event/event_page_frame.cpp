/*
 * Wraps a page in a container that fills its host, and lets the container's tap callback close the
 * drawer.
 */
#include "pages/calendar_event/event_page_frame.h"

#include "widgets/general/app_container/app_container.h"
#include "widgets/general/menu/chat_drawer_host.h"

#include <QPointer>
#include <QVBoxLayout>

namespace EventPageFrame {

AppContainer *install(QWidget *host, QWidget *page, ChatDrawerHost *drawer)
{
    AppContainerOptions options;
    // The callback may outlive the drawer; the QPointer is null by then.
    const QPointer<ChatDrawerHost> open(drawer);
    options.onTap = [open] {
        if (open && open->isOpen())
            open->close();
    };
    auto *frame = new AppContainer(page, std::move(options));
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    return frame;
}

} // namespace EventPageFrame
