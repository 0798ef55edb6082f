#pragma once

#include <QString>
#include <Qt>

// The application's lifecycle states, in this index order. Qt reports its own application
// states; `appLifecycleStateFrom` maps them: active is resumed, inactive is inactive, hidden is
// hidden and suspended is paused. Qt has no counterpart of detached, so it is never reported.
enum class AppLifecycleState { detached, resumed, inactive, hidden, paused };

AppLifecycleState appLifecycleStateFrom(Qt::ApplicationState state);

// "detached", "resumed", "inactive", "hidden" or "paused" (the diagnostic log's wording).
QString appLifecycleStateName(AppLifecycleState state);
