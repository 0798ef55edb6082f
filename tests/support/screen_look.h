#pragma once

#include "support/recording_navigator.h"
#include "support/theme_fixture.h"
#include "widgets/view/view_clock.h"

#include <QDateTime>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

// The looks a screen is pictured in for a person to look at: light and dark, each with text at
// 1 and at 1.5. A screen test's data function adds them as rows; its test function sets up the
// look of the row it runs in with a `ScreenLook`, which lasts as long as the object:
//
//     void screens_data() { ScreenLook::addRows(); }
//     void screens()
//     {
//         ScreenLook look;                      // the row's theme mode and text scale
//         look.setNow(QDateTime(...));          // optional: the time the views read
//         SomePage page;
//         look.capture(page, "tool_some", QSize(820, 640));
//     }                                         // "tool_some[_text150]_<light|dark>.png"
class ScreenLook
{
public:
    // The columns "dark" (bool) and "textScale" (double) and one row per look.
    static void addRows();

    // The look of the current data row: preferences with the theme mode fixed to light or dark
    // (the theme manager follows them) provided at the root, the application's text scale, and
    // a recording navigator whose stack holds the services page, so that a page shows its back
    // arrow as when it is opened from there.
    ScreenLook();
    ~ScreenLook();
    ScreenLook(const ScreenLook &) = delete;
    ScreenLook &operator=(const ScreenLook &) = delete;

    bool dark() const { return m_dark; }
    double textScale() const { return m_textScale; }
    ThemeFixture &themes() { return m_themes; }
    RecordingNavigator &navigator() { return *m_navigator; }
    // The file name of `screen` in this look: with "_text150" after it at text scale 1.5.
    QString name(const QString &screen) const;
    // The views read `now` as the time while the look lasts.
    void setNow(const QDateTime &now);

    // Shows `page` as a window of the theme in force, `size` large, and waits until it is
    // exposed and its first refreshes have run.
    static void show(QWidget &page, QSize size);
    // Saves the picture of `view` as `screen` in this look and checks that each of its controls
    // has an accessible name; with a size, shows it first (`show`).
    void capture(QWidget &view, const QString &screen) const;
    void capture(QWidget &page, const QString &screen, QSize size) const;

private:
    bool m_dark = false;
    double m_textScale = 1;
    ThemeFixture m_themes;
    std::shared_ptr<RecordingNavigator> m_navigator;
    std::optional<ViewClock::Override> m_clock;
};
