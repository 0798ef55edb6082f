#pragma once

#include "widgets/general/controls/raised_button.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>

#include <chrono>

class QScrollArea;
class QVBoxLayout;
class Settings;
class StyledText;

// The calendar's options drawer ("Show on calendar"): a button that turns every display flag
// on or off, a switch per option the cards follow, the shared "System" block, and at the
// bottom the version, which checks for an update when tapped. Changing any option while the
// calendar shows all or only the next events first switches the filter to custom (and says
// so for a moment): the options only apply under the custom filter. Built anew whenever
// `Settings` notifies or the text scale changes; the drawer is wider for larger text.
class CalendarOptionsMenu : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int padding = 12;
    static constexpr int versionRightGap = 10;
    static constexpr int versionPadding = 8;
    static constexpr std::chrono::milliseconds customMessageTime{4000};

    explicit CalendarOptionsMenu(QWidget *parent = nullptr);

    // The drawer's width for the estimated text scale factor: 255 below 0.9, 280 below 1.1,
    // else 300 (also for a factor that is not a number).
    static int widthFor(double textScaleFactor);

    // "All on" or "All off", as last built.
    RaisedButton *allButton() const { return m_allButton; }
    // The switch row of an option by its label ("Project", "Hide other's" ...).
    QWidget *switchRow(const QString &label) const;
    StyledText *versionText() const { return m_version; }

    QSize sizeHint() const override;

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Moves the filter to custom when it is not, with the message.
    void changeToCustom();
    void rebuild(Settings *settings);
    void checkVersion();

    QPointer<Settings> m_settings;
    QScrollArea *m_scroll;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_rows;
    QPointer<RaisedButton> m_allButton;
    StyledText *m_version;
    int m_width = 0;
};
