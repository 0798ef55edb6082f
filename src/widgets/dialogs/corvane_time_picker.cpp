#include "widgets/dialogs/corvane_time_picker.h"

#include "widgets/corvane_theme.h"

#include <QVBoxLayout>

CorvaneTimePicker::CorvaneTimePicker(QWidget *dialog, QWidget *parent)
    : WatchingWidget(parent), m_dialog(dialog)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dialog);
}

void CorvaneTimePicker::refresh()
{
    // The dialog's own views read the theme as they paint; a repaint is all a switch needs.
    m_dialog->update();
    update();
}

QRect CorvaneTimePicker::placeIn(const QRect &area) const
{
    if (const auto *placement = dynamic_cast<const DialogPlacement *>(m_dialog))
        return placement->placeIn(area);
    return placeDialog(m_dialog, area);
}
