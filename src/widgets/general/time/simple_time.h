#pragma once

#include "widgets/general/controls/ink_well.h"

#include <QDateTime>

#include <functional>

class StyledText;
class TextStyle;

// A time of day that the user taps to change through the time picker. The picked hour and
// minute, on the same date, are rounded to the nearest five-minute mark; `onChanged` hears only
// a different value.
class SimpleTime : public InkWell
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(const QDateTime &)>;

    SimpleTime(const QDateTime &dateTime, OnChanged onChanged, const TextStyle &style,
               QWidget *parent = nullptr);

    QDateTime dateTime() const { return m_dateTime; }
    void setDateTime(const QDateTime &dateTime);
    QString text() const;

    // What a pick gives: the shown date at `picked`, rounded to five minutes, never moving the
    // date (a pick after 23:57 rounds down to 23:55).
    QDateTime pickedValue(QTime picked) const;

    void pick();

private:
    QDateTime m_dateTime;
    OnChanged m_onChanged;
    StyledText *m_text;
};
