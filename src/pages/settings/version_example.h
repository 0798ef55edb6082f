#pragma once

#include "widgets/view/watching_widget.h"

#include <QPointer>

class RaisedButton;
class SettingsPageFrame;
class Version;

// The version page ("/settings/about_the_corvane_app", titled "Version Checker"): opening it
// starts a forced version check and shows the version dialog over it; "Show Version Dialog"
// does both again.
class VersionExample : public WatchingWidget
{
    Q_OBJECT
public:
    // `version`: the check to run; none: the one provided above the page, else the shared one.
    explicit VersionExample(QWidget *parent = nullptr, Version *version = nullptr);

    // Registers the entry "About the Corvane App".
    static void init();

    SettingsPageFrame *frame() const { return m_frame; }
    RaisedButton *showButton() const { return m_button; }
    // Whether the next build starts a forced check with the dialog.
    bool initial() const { return m_initial; }

    // What "Show Version Dialog" does.
    void showAgain();

protected:
    void refresh() override;

private:
    Version *version();

    QPointer<Version> m_version;
    bool m_initial = true;
    SettingsPageFrame *m_frame;
    RaisedButton *m_button;
};
