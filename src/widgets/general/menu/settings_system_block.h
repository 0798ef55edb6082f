#pragma once

#include "widgets/view/watching_widget.h"

#include <QPointer>

class QVBoxLayout;
class Settings;

// The shared "System" block of settings pages: switches for verbose times, removing old
// notifications, silencing the alarm and full screen, over the `Settings` provided above it.
// It builds its rows anew whenever the settings change; the alarm row also at every whole
// minute, so that a silence whose end has passed shows off.
class SettingsSystemBlock : public WatchingWidget
{
    Q_OBJECT
public:
    // `context`: where the block will stand, when it is built before being placed there.
    explicit SettingsSystemBlock(QWidget *context = nullptr, QWidget *parent = nullptr);

    // The row of the alarm switch as built for the settings.
    static QWidget *silenceAlarmRow(Settings *settings, QWidget *context);

protected:
    void refresh() override;

private:
    QPointer<QWidget> m_context;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_rows;
};
