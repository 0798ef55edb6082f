#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>

class TextStyle;

// A date and, unless the event lasts all day, its time of day, in one row. With `onChanged` the
// date and the time are each tappable (`SimpleDate`, `SimpleTime`) and report to it; without
// it the row is plain text.
class SimpleDateTime : public QWidget
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(const QDateTime &)>;

    SimpleDateTime(const QDateTime &dateTime, OnChanged onChanged, const TextStyle &style,
                   bool allDay, QWidget *parent = nullptr);

    // The row as read, for tests and accessibility.
    QString text() const;
};
