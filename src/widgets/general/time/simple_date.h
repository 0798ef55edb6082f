#pragma once

#include "widgets/general/controls/ink_well.h"

#include <QDateTime>

#include <functional>

class StyledText;
class TextStyle;

// A date that the user taps to change through the date picker (1 January 1900 to 1 January
// 2100). A picked day keeps the time of day; `onChanged` hears only a different value. The view
// keeps showing its own date until its owner gives it the new one.
class SimpleDate : public InkWell
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(const QDateTime &)>;

    struct Options
    {
        bool longDate = false;
        bool allDay = false;
    };

    SimpleDate(const QDateTime &dateTime, OnChanged onChanged, const TextStyle &style,
               Options options, QWidget *parent = nullptr);

    QDateTime dateTime() const { return m_dateTime; }
    void setDateTime(const QDateTime &dateTime);
    QString text() const;

    // What a pick in the picker gives (also when it is the shown date).
    QDateTime pickedValue(QDate picked) const;

    // Opens the picker; also what a tap does.
    void pick();

private:
    QDateTime m_dateTime;
    OnChanged m_onChanged;
    Options m_options;
    StyledText *m_text;
};
