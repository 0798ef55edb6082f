#pragma once

// The three preferences that shape date and time texts, kept process-wide so the date code
// needs no access to the preference store. `Settings` sets them when it starts and whenever
// one of the preferences changes; tests set them directly. UI thread only.
class DateFormatPrefs
{
public:
    // "cShowVerboseTime": full time texts ("9:05 am") instead of compact ones ("9:05a").
    static bool showVerboseTime();
    static void setShowVerboseTime(bool on);

    // "h24": 24-hour times.
    static bool h24();
    static void setH24(bool on);

    // "workWeek": the first weekday of a week, 1 Monday to 7 Sunday.
    static int workWeek();
    static void setWorkWeek(int weekday);
};
