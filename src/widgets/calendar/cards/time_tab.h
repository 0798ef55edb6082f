#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>

class OneMinuteBuilder;

// The orange tab over a running meeting's card with the current time, renewed at every whole
// minute. Once that minute is at or past `endTime` it calls `onEnd` on the next turn of the
// event loop (the card then drops it).
class TimeTab : public QWidget
{
    Q_OBJECT
public:
    static constexpr double radius = 6;
    static constexpr QMargins padding{6, 3, 6, 3};
    static constexpr double fontSize = 13.6;

    TimeTab(QDateTime endTime, std::function<void()> onEnd, QWidget *parent = nullptr);

    // The text shown now.
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *build(const QDateTime &now);

    QDateTime m_endTime;
    std::function<void()> m_onEnd;
    OneMinuteBuilder *m_builder;
};
