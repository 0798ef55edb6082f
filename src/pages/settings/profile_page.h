#pragma once

#include <QWidget>

class ProfileLoginPage;
class SettingsPageFrame;

// The settings page "Profile" ("/settings/prolfile"), titled "Profile".
class ProfilePage : public QWidget
{
    Q_OBJECT
public:
    explicit ProfilePage(const QString &title, QWidget *parent = nullptr);

    // Registers the entry "Profile" under the route "prolfile".
    static void init();

    SettingsPageFrame *frame() const { return m_frame; }
    ProfileLoginPage *body() const { return m_body; }

private:
    ProfileLoginPage *m_body;
    SettingsPageFrame *m_frame;
};
