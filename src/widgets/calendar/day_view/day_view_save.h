#pragma once

#include <QHash>
#include <QString>

// Where the list of one date was left: its scroll offset, kept per date (`dayId`) for as long as
// the process runs, so a date shown again opens where the user left it. Emptied when the days
// are forgotten (sign-in and sign-out): another user's list starts at the top.
struct DayViewSave
{
    double offset = 0;

    // The record of the date, made at offset 0 when new.
    static DayViewSave &of(const QString &dayId);
    static bool contains(const QString &dayId);
    static void clear();

private:
    static QHash<QString, DayViewSave> &save();
};
