#pragma once

#include "framework/enum_table.h"

// The colour family of an event card; the model answers `memo`, `event` and `error`, the
// others have their colours all the same.
enum class EventCardType { event, docket, memo, gavelMemo, task, compliance, birthday, error };

const EnumTable<EventCardType> &enumTableOf(EventCardType);
