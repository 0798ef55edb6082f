/*
 * Turns the controller's padding into the margins of a one-child layout through `refresh`, run
 * once by the constructor and then as the watcher follows the controller.
 */
#include "widgets/general/layout/variable_container.h"

#include "widgets/general/layout/variable_container_controller.h"

#include <QVBoxLayout>

VariableContainer::VariableContainer(VariableContainerController *controller, QWidget *child,
                                     QWidget *parent)
    : WatchingWidget(parent), m_controller(controller), m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
    watcher().watch(controller);
    refresh();
}

void VariableContainer::refresh()
{
    // The `QPointer` turns null when the controller is destroyed; a refresh after that sets zero
    // margins.
    layout()->setContentsMargins(m_controller ? m_controller->padding() : QMargins());
}
