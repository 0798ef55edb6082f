#pragma once

#include <QWidget>

class DisplayMenu;
class SettingsPageFrame;

// The "Display" settings page ("/settings/display").
class DisplayPage : public QWidget
{
    Q_OBJECT
public:
    explicit DisplayPage(QWidget *parent = nullptr);

    // Registers the entry "Display".
    static void init();

    SettingsPageFrame *frame() const { return m_frame; }
    DisplayMenu *menu() const { return m_menu; }

private:
    DisplayMenu *m_menu;
    SettingsPageFrame *m_frame;
};
