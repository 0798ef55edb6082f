#pragma once

#include <QWidget>

class SettingsPageFrame;

// What the event's page shows while the event is fetched: "Loading Event" over a centred
// "Loading...".
class EventLoadingPage : public QWidget
{
    Q_OBJECT
public:
    explicit EventLoadingPage(QWidget *parent = nullptr);

    SettingsPageFrame *frame() const { return m_frame; }

private:
    SettingsPageFrame *m_frame;
};
