#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <optional>

// Which part of the day grid the user tapped last. While it is `weekday`, a move to another
// month keeps the date's place in the week grid rather than its day of the month.
enum class LastTouch { day, weekday };

// The state of the date chooser: the chosen date, the day cell tapped last and the last kind of
// tap. Every change of the date starts a 200 ms quiet period (`isDebouncing`), during which the
// strips' own page changes (the moves that follow the date) do not feed back into it.
class DateTimeController : public QObject
{
    Q_OBJECT
public:
    static constexpr int debounceMs = 200;

    // The current time of the view clock when no date is given.
    explicit DateTimeController(std::optional<QDateTime> dateTime = std::nullopt,
                                QObject *parent = nullptr);

    QDateTime dateTime() const { return m_dateTime; }
    // Same instant and same time zone: nothing; otherwise stores, debounces and notifies.
    void setDateTime(const QDateTime &dateTime);

    std::optional<QDateTime> selected() const { return m_selected; }
    // Stores and notifies, always.
    void setSelected(const QDateTime &selected);

    LastTouch lastTouch() const { return m_lastTouch; }
    void setLastTouch(LastTouch lastTouch);

    bool isDebouncing() const { return m_debounce.isActive(); }
    // Starts the quiet period anew.
    void debounce();

Q_SIGNALS:
    void changed();

private:
    QDateTime m_dateTime;
    std::optional<QDateTime> m_selected;
    LastTouch m_lastTouch = LastTouch::day;
    QTimer m_debounce;
};
