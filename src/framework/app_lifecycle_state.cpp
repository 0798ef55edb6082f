/*
 * Holds the name table of the lifecycle states and translates Qt's application state into one of
 * them, without keeping any state between calls.
 */
#include "framework/app_lifecycle_state.h"

const EnumTable<AppLifecycleState> &enumTableOf(AppLifecycleState)
{
    // Row order fixes each state's index, from 0 for detached to 4 for paused, so moving a row
    // changes what a stored index means.
    static const EnumTable<AppLifecycleState> table("AppLifecycleState",
                                                    {
                                                        {AppLifecycleState::detached, "detached"},
                                                        {AppLifecycleState::resumed, "resumed"},
                                                        {AppLifecycleState::inactive, "inactive"},
                                                        {AppLifecycleState::hidden, "hidden"},
                                                        {AppLifecycleState::paused, "paused"},
                                                    });
    return table;
}

AppLifecycleState appLifecycleStateFrom(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return AppLifecycleState::resumed;
    case Qt::ApplicationInactive:
        return AppLifecycleState::inactive;
    case Qt::ApplicationHidden:
        return AppLifecycleState::hidden;
    case Qt::ApplicationSuspended:
        return AppLifecycleState::paused;
    }
    // Reached only for a value outside the four cases. With no default label, compilers can warn
    // when an enumerator is not handled.
    return AppLifecycleState::inactive;
}
