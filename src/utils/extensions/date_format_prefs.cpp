/*
 * Keeps the preferences in file-local variables that each getter reads afresh, so a change reaches
 * the next text made. Until a setter runs, times are compact and 12-hour and weeks begin on
 * Monday.
 */
#include "utils/extensions/date_format_prefs.h"

namespace {

bool g_showVerboseTime = false;
bool g_h24 = false;
int g_workWeek = 1;

} // namespace

bool DateFormatPrefs::showVerboseTime()
{
    return g_showVerboseTime;
}

void DateFormatPrefs::setShowVerboseTime(bool on)
{
    g_showVerboseTime = on;
}

bool DateFormatPrefs::h24()
{
    return g_h24;
}

void DateFormatPrefs::setH24(bool on)
{
    g_h24 = on;
}

int DateFormatPrefs::workWeek()
{
    return g_workWeek;
}

void DateFormatPrefs::setWorkWeek(int weekday)
{
    g_workWeek = weekday;
}
