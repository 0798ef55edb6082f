#pragma once

// The colour family of an event card.
enum class EventCardType { event, docket, memo, gavelMemo, task, compliance, birthday, error };
