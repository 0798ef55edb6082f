#pragma once

#include <QWidget>

class SettingsPageFrame;
class TimeView;

namespace toolbox::daily {

// Registers the tool "Daily View Example" (route "daily_view_example").
void init();

// The "Daily View Example" tool: the time grid's first draft (`TimeView` with its defaults),
// which no other screen shows, filling the page under its title.
class Example : public QWidget
{
    Q_OBJECT
public:
    explicit Example(QWidget *parent = nullptr);

    TimeView *timeView() const { return m_timeView; }
    SettingsPageFrame *frame() const { return m_frame; }

private:
    TimeView *m_timeView;
    SettingsPageFrame *m_frame;
};

} // namespace toolbox::daily
