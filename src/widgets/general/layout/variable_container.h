#pragma once

#include "widgets/general/layout/variable_container_controller.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>

// Shows its child inside the padding its controller holds, following every change of it. The
// controller belongs to the owner (the chat page keeps room below its messages for the input).
class VariableContainer : public WatchingWidget
{
    Q_OBJECT
public:
    VariableContainer(VariableContainerController *controller, QWidget *child,
                      QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

protected:
    void refresh() override;

private:
    QPointer<VariableContainerController> m_controller;
    QWidget *m_child;
};
