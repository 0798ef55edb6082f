#pragma once

#include "widgets/view/watching_widget.h"

class SettingsPageFrame;

// The "Problems" settings page ("/settings/problems"): the place for sending debugging
// information; it shows its heading and offers nothing yet.
class Problems : public WatchingWidget
{
    Q_OBJECT
public:
    explicit Problems(QWidget *parent = nullptr);

    // Registers the entry "Problems".
    static void init();

    SettingsPageFrame *frame() const { return m_frame; }

protected:
    void refresh() override;

private:
    SettingsPageFrame *m_frame;
};
