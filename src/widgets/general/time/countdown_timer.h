#pragma once

#include <QDateTime>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class OneSecondBuilder;

// A purple pill counting down to `target`: an icon and the remaining time, redrawn at every
// whole second. Seconds show only once the remaining time is at most `showSecondsWithin` (when
// given). Past the target it calls `onDone` on the next turn of the event loop after every
// redraw, for as long as it stays shown.
class CountdownTimer : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        std::function<void()> onDone;
        // Made anew at each redraw; drawn in a box of `iconSize`.
        std::function<QWidget *()> icon;
        // What the icon stands for, read out before the time ("Starts in").
        QString iconName;
        std::optional<std::chrono::milliseconds> showSecondsWithin;
    };

    static constexpr QSize iconSize{22, 16};
    static constexpr double radius = 40;
    static constexpr QMargins padding{2, 3, 6, 3};
    static constexpr double fontSize = 13.6;

    CountdownTimer(const QDateTime &target, Options options, QWidget *parent = nullptr);

    // The text the pill shows at `now`.
    QString textAt(const QDateTime &now) const;
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *build(QWidget *context, const QDateTime &now);

    QDateTime m_target;
    Options m_options;
    OneSecondBuilder *m_builder;
};
