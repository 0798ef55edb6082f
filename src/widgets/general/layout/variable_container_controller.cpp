/*
 * Holds one padding value and signals when a different one is set.
 */
#include "widgets/general/layout/variable_container_controller.h"

VariableContainerController::VariableContainerController(QMargins padding, QObject *parent)
    : QObject(parent), m_padding(padding)
{}

void VariableContainerController::setPadding(const QMargins &padding)
{
    if (padding == m_padding)
        return;
    // Stored before the signal, so a directly connected listener reads the new padding.
    m_padding = padding;
    Q_EMIT changed();
}
