#pragma once

#include "widgets/dialogs/dialog_placement.h"
#include "widgets/view/watching_widget.h"

// The frame of the time picker: it shows the picker dialog unchanged, in the theme in force, and
// follows a switch between light and dark while it is open.
class CorvaneTimePicker : public WatchingWidget, public DialogPlacement
{
    Q_OBJECT
public:
    explicit CorvaneTimePicker(QWidget *dialog, QWidget *parent = nullptr);

    QWidget *dialog() const { return m_dialog; }

    // Where the dialog it frames would stand.
    QRect placeIn(const QRect &area) const override;

protected:
    void refresh() override;

private:
    QWidget *m_dialog;
};
