#pragma once

// The signed-in user's reply state shown by an event card.
enum class EventCardState { unaccepted, accepted, watcher, deleted };
