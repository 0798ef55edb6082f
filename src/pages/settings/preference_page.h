#pragma once

#include <QWidget>

class PreferenceMenu;
class SettingsPageFrame;

// The "Preferences" settings page ("/settings/preferences").
class PreferencePage : public QWidget
{
    Q_OBJECT
public:
    explicit PreferencePage(QWidget *parent = nullptr);

    // Registers the entry "Preferences".
    static void init();

    SettingsPageFrame *frame() const { return m_frame; }
    PreferenceMenu *menu() const { return m_menu; }

private:
    PreferenceMenu *m_menu;
    SettingsPageFrame *m_frame;
};
