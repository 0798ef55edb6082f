#pragma once

#include "widgets/dialogs/openers/turn_off_dialog_answer.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>

#include <optional>

class NextTimer;
class PillBox;
class QRadioButton;
class StyledText;
class TextButton;

// Asks how long the audio alarm stays silent: until it is turned on again, or for one of
// sixteen steps between a minute and twelve hours ("For 1 hour", "Until 10:41a"). The end time
// follows the view clock and moves on at every minute boundary while the dialog is open.
class TurnOffDialog : public WatchingWidget
{
    Q_OBJECT
public:
    // The steps in minutes; the dialog starts at 60.
    static const QList<int> &minuteSteps();
    static constexpr int startIndex = 4;
    static constexpr int padding = 16;
    static constexpr int titleGap = 12;

    explicit TurnOffDialog(QWidget *parent = nullptr);
    ~TurnOffDialog() override;

    bool custom() const { return m_custom; }
    int timeIndex() const { return m_timeIndex; }
    int minutes() const { return minuteSteps().at(m_timeIndex); }
    // The end of a timed silence starting now: now plus the step, seconds dropped.
    QDateTime until(const QDateTime &now) const;

    void setCustom(bool custom);
    // Select the timed choice and move one step down or up, staying within the steps.
    void previousStep();
    void nextStep();
    // Close with the answer of "Cancel" and of "Turn on".
    void cancel();
    void turnOn();

    StyledText *forLabel() const { return m_for; }
    StyledText *untilLabel() const { return m_until; }
    QRadioButton *foreverRadio() const { return m_foreverRadio; }
    QRadioButton *timedRadio() const { return m_timedRadio; }
    PillBox *minusButton() const { return m_minus; }
    PillBox *plusButton() const { return m_plus; }
    TextButton *cancelButton() const { return m_cancel; }
    TextButton *turnOnButton() const { return m_turnOn; }

protected:
    void refresh() override;

private:
    bool m_custom = false;
    int m_timeIndex = startIndex;
    NextTimer *m_timer = nullptr;
    QRadioButton *m_foreverRadio = nullptr;
    QRadioButton *m_timedRadio = nullptr;
    StyledText *m_for = nullptr;
    StyledText *m_until = nullptr;
    PillBox *m_minus = nullptr;
    PillBox *m_plus = nullptr;
    TextButton *m_cancel = nullptr;
    TextButton *m_turnOn = nullptr;
};

// Shows the question over the window of `context`; none when it was dismissed.
QCoro::Task<std::optional<TurnOffDialogAnswer>> showTurnOffDialog(QWidget *context);
