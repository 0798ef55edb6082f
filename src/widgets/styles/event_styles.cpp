/*
 * Holds the table from card family and relation to theme, and the lookup that always ends in some
 * theme. The lookup tries the exact cell, then the family's watcher cell, then the error theme.
 * The references it returns point into a static map that is not altered after it is built, or to a
 * constant, so callers may keep them.
 */
#include "widgets/styles/event_styles.h"

const QHash<EventCardType, EventCardThemeRow> &cardThemeMap()
{
    using namespace EventCardThemes;
    using T = EventCardType;
    using S = EventCardState;
    // Relations missing from a row are left to the lookup's fallback. The error family fills all
    // four with one theme.
    static const QHash<EventCardType, EventCardThemeRow> map{
        {T::event,
         {{S::unaccepted, eventUnaccepted},
          {S::accepted, eventAccepted},
          {S::watcher, eventWatcher},
          {S::deleted, eventDeleted}}},
        {T::docket,
         {{S::unaccepted, docketUnaccepted},
          {S::accepted, docketAccepted},
          {S::watcher, docketWatcher},
          {S::deleted, docketDeleted}}},
        {T::memo,
         {{S::accepted, memoAccepted}, {S::watcher, memoWatcher}, {S::deleted, memoDeleted}}},
        {T::gavelMemo,
         {{S::accepted, gavelMemoAccepted},
          {S::watcher, gavelMemoWatcher},
          {S::deleted, gavelMemoDeleted}}},
        {T::task,
         {{S::accepted, taskAccepted}, {S::watcher, taskWatcher}, {S::deleted, taskDeleted}}},
        {T::compliance, {{S::accepted, complianceAccepted}, {S::deleted, complianceDeleted}}},
        {T::birthday, {{S::accepted, birthdayAccepted}, {S::deleted, birthdayDeleted}}},
        {T::error,
         {{S::unaccepted, errorUnaccepted},
          {S::accepted, errorUnaccepted},
          {S::watcher, errorUnaccepted},
          {S::deleted, errorUnaccepted}}},
    };
    return map;
}

const EventCardTheme &cardThemeFor(EventCardType type, EventCardState state)
{
    const auto row = cardThemeMap().constFind(type);
    if (row != cardThemeMap().cend()) {
        // An unaccepted memo has no cell and takes memoWatcher. An unaccepted birthday finds no
        // watcher cell either and falls through to the error theme. When the state is watcher
        // itself, the second try merely repeats the first.
        for (const EventCardState tried : {state, EventCardState::watcher}) {
            const auto cell = row->constFind(tried);
            if (cell != row->cend())
                return *cell;
        }
    }
    return EventCardThemes::errorUnaccepted;
}
