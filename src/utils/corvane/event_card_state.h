#pragma once

#include "framework/enum_table.h"

// The signed-in user's relation to an event, as its card shows it.
enum class EventCardState { unaccepted, accepted, watcher, deleted };

const EnumTable<EventCardState> &enumTableOf(EventCardState);
