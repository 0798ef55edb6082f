#pragma once

#include "framework/enum_table.h"

#include <QMetaType>

// Which pop-up menu of a chat page is open: none, the channel's action menu (`top`), the
// input line's attach menu (`service`) or the busy card shown while the file dialog opens
// (`loading`).
enum class ChatPageMenu { none, top, service, loading };

const EnumTable<ChatPageMenu> &enumTableOf(ChatPageMenu);

Q_DECLARE_METATYPE(ChatPageMenu)
