#pragma once

#include <QWidget>

class SettingsPageFrame;

namespace toolbox::android_alarm {

// Registers the tool "Android Timed Background Task" (route "android_timed_background_task"):
// listed only on Android, reachable by its route everywhere.
void init();

// A placeholder where the mobile builds test their timed background tasks.
class ExamplePage : public QWidget
{
    Q_OBJECT
public:
    explicit ExamplePage(QWidget *parent = nullptr);

    SettingsPageFrame *frame() const { return m_frame; }

private:
    SettingsPageFrame *m_frame;
};

} // namespace toolbox::android_alarm
