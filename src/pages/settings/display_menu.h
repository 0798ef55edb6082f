#pragma once

#include "framework/theme_mode.h"
#include "widgets/view/watching_widget.h"

#include <QList>
#include <QPair>
#include <QPointer>

class Settings;

// The body of the "Display" settings page: the theme mode as three radio buttons ("System",
// "Light", "Dark") over `Settings::themeMode`, then the shared "System" block of switches.
// A choice goes straight into the preferences; the rows show the preferences as they are,
// also when they change elsewhere.
class DisplayMenu : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int radioRowHeight = 32;
    static constexpr int sectionGap = 12;

    explicit DisplayMenu(QWidget *parent = nullptr);

    // The row of the radio button of `mode`.
    QWidget *radioRow(ThemeMode mode) const;

protected:
    void refresh() override;

private:
    void choose(ThemeMode mode);

    QPointer<Settings> m_settings;
    QList<QPair<ThemeMode, QWidget *>> m_radios;
};
