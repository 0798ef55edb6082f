#pragma once

#include "framework/enum_table.h"

#include <Qt>

// The application's lifecycle states, in this index order; their names are the diagnostic
// log's wording. Qt reports its own application states; `appLifecycleStateFrom` maps them:
// active is resumed, inactive is inactive, hidden is hidden and suspended is paused. Qt has no
// counterpart of detached, so it is never reported.
enum class AppLifecycleState { detached, resumed, inactive, hidden, paused };

const EnumTable<AppLifecycleState> &enumTableOf(AppLifecycleState);

AppLifecycleState appLifecycleStateFrom(Qt::ApplicationState state);
